/*
 * Rates a window type through a shared library that is loaded into the running process. A rating
 * resolves the library's functions, writes a short-lived path file that names the project
 * directory, hands that file's name to the library and turns the returned status into values or a
 * message. The handle and the function addresses stay in the object, so later ratings skip the
 * loading once it has succeeded. Failures on this path come back as a status and a message in the
 * result.
 */
#include "winprops/client/window_rating_client.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "winprops/entry.h"

namespace zomar1 {

namespace fs = std::filesystem;

// The link /proc/self/exe leads to the running program, so the result does not depend on the
// working directory; that directory serves only when the link cannot be read.
fs::path defaultLibraryFile() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path() : exe.parent_path()) / "libzomar1.so";
}

fs::path ratingTempFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code ec;
        if (fs::is_directory(runtime, ec)) return runtime;
    }
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) / ("zomar-" + std::to_string(::getuid()));
    if (ec) throw std::runtime_error("No temporary folder for the window rating: " + ec.message());
    // An existing folder passes here, since an earlier rating may have made it; the checks below
    // decide whether it is used.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("Cannot create the folder " + dir.string() + ": " +
                                 std::strerror(errno));
    // A folder of that name that someone else made, or a link, is not used.
    struct stat st{};
    // lstat looks at the name itself and does not follow a link, so a link to one of the user's
    // own folders fails the directory test too.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        throw std::runtime_error("The folder " + dir.string() + " is not the user's own");
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        throw std::runtime_error("Cannot restrict the folder " + dir.string() + ": " +
                                 std::strerror(errno));
    return dir;
}

namespace {

// A uniquely named path file in the user's temporary folder, holding the
// project directory; removed when it goes out of scope.
class PathFile {
  public:
    explicit PathFile(const fs::path& projectDir) {
        std::string name = (ratingTempFolder() / "UGFile-XXXXXX.txt").string();
        std::vector<char> buf(name.begin(), name.end());
        buf.push_back('\0');
        // mkstemps replaces the six X in place, which needs a writable, NUL-terminated buffer; 4
        // is the length of the suffix ".txt".
        const int fd = ::mkstemps(buf.data(), 4);
        if (fd < 0) throw std::runtime_error("Cannot create " + name + ": " + std::strerror(errno));
        path_ = buf.data();
        std::string line = projectDir.string();
        if (line.empty() || line.back() != '/') line += '/';
        line += "\r\n";
        // write may take fewer bytes than asked for, so the loop goes on from what is done and
        // repeats an interrupted call.
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(fd);
                throw std::runtime_error("Cannot write " + path_.string() + ": " +
                                         std::strerror(errno));
            }
            done += static_cast<std::size_t>(n);
        }
        // close can still report a delayed write error, so its result counts as part of the
        // writing.
        if (::close(fd) != 0)
            throw std::runtime_error("Cannot write " + path_.string() + ": " +
                                     std::strerror(errno));
    }
    ~PathFile() {
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, as a destructor must
        // not.
        fs::remove(path_, ec);
    }
    PathFile(const PathFile&) = delete;
    PathFile& operator=(const PathFile&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

WindowRatingLibrary::WindowRatingLibrary(fs::path libraryFile) : file_(std::move(libraryFile)) {}

// The handle is kept when only the lookup fails, so a further call repeats the lookup without
// opening the library again.
bool WindowRatingLibrary::load(std::string& problem) {
    if (entry_) return true;
    if (!handle_) {
        handle_ = ::dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* e = ::dlerror();
            problem = e ? e : ("cannot load " + file_.string());
            return false;
        }
    }
    entry_ = ::dlsym(handle_, "GETWINDOWPROPERTIES");
    if (!entry_) {
        problem = file_.string() + " has no function GETWINDOWPROPERTIES";
        return false;
    }
    message_ = ::dlsym(handle_, "GETWINDOWMESSAGE");
    return true;
}

std::string WindowRatingLibrary::libraryMessage() const {
    if (!message_) return {};
    GetWindowMessageFn fn = nullptr;
    static_assert(sizeof(fn) == sizeof(message_));
    std::memcpy(&fn, &message_, sizeof fn);
    // The call without a buffer only asks for the length; the buffer gets one byte more for the
    // closing NUL.
    const int32_t length = fn(nullptr, 0);
    if (length <= 0) return {};
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    fn(text.data(), static_cast<int32_t>(text.size()));
    return std::string(text.data());
}

RatingResult WindowRatingLibrary::rate(const fs::path& projectDir, int windowType) {
    RatingResult r;
    std::string problem;
    if (!load(problem)) {
        r.status = RatingStatus::LibraryNotLoaded;
        r.message = problem;
        return r;
    }
    // The library takes a 16-bit type; without this test 65537 would be narrowed to type 1 and the
    // wrong window rated.
    if (windowType < INT16_MIN || windowType > INT16_MAX) {
        r.status = RatingStatus::WindowTypeOutOfRange;
        r.message = statusText(r.status);
        return r;
    }
    try {
        // This object must live until the library call has returned, because its destructor
        // deletes the file.
        const PathFile pathFile(projectDir);
        const std::string path = pathFile.path().string();
        const int16_t unit = 0, type = static_cast<int16_t>(windowType), flag = 0;
        float u = 0.0f, g = 0.0f, t = 0.0f;
        GetWindowPropertiesFn fn = nullptr;
        static_assert(sizeof(fn) == sizeof(entry_));
        std::memcpy(&fn, &entry_, sizeof fn);
        const int status =
            fn(&unit, &type, &u, &g, &t, &flag, path.data(), static_cast<int32_t>(path.size()));
        // A number outside the known statuses becomes Failed, so the enumeration never holds an
        // unnamed value from the library.
        r.status = status >= 0 && status <= static_cast<int>(RatingStatus::Failed)
                       ? static_cast<RatingStatus>(status)
                       : RatingStatus::Failed;
        if (r.ok()) {
            r.values = WindowProperties{u, g, t};
        } else {
            r.message = libraryMessage();
            if (r.message.empty()) r.message = statusText(r.status);
        }
    } catch (const std::exception& e) {
        r.status = RatingStatus::PathFileNotWritten;
        r.message = e.what();
    }
    return r;
}

}  // namespace zomar1
