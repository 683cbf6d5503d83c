// File-system services shared by every program: the letter-case resolver,
// atomic rewrites and Latin-1 text files with CR LF line ends.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

// Two entry names that are equal without regard to ASCII letter case, as
// the resolver compares them (whatever the C library's locale).
bool sameNameIgnoringCase(const std::string& a, const std::string& b);

// Finds NAME in DIR: the entry with exactly that name, or else the first entry
// (in sorted order) whose name matches without regard to ASCII letter case.
// Returns nothing when no entry matches.
std::optional<fs::path> findFile(const fs::path& dir, const std::string& name);

// The path of NAME in DIR, for reading and for writing alike: the match of
// findFile (an existing entry in any letter case is read, or written over),
// or else DIR/NAME with the caller's spelling (a new file gets that name).
fs::path resolveFile(const fs::path& dir, const std::string& name);

// Reads a whole file as bytes. Throws std::runtime_error "Cannot read FILE:
// <the system's reason>" when it cannot be opened or read. Never creates
// the file.
std::string readBytes(const fs::path& file);

// Why FILE cannot be read, in the system's words ("Permission denied", "Is
// a directory"); "" when it can be.
std::string unreadableReason(const fs::path& file);

// Splits text into lines; accepts CR LF and LF, drops the line ends. A final
// line without a line end is kept; a trailing line end adds no empty line.
std::vector<std::string> splitLines(const std::string& bytes);

// Reads a Latin-1 text file into lines (bytes unchanged, line ends removed).
// Throws std::runtime_error naming the file when it cannot be opened.
std::vector<std::string> readLines(const fs::path& file);

// Joins lines with CR LF after each line.
std::string joinCrLf(const std::vector<std::string>& lines);

// What a written file keeps through a crash of the system (a power cut, a
// kernel panic). Either way the file is written under a temporary name and
// renamed into place, so a program that is ended while it writes leaves no
// half file under the file's name. Every writer names its choice.
enum class Durability {
    // What the user edits and the result tables: the file's bytes are on the
    // disk before it takes its name, so a crash of the system leaves the old
    // file or the new one whole.
    durable,
    // What a rerun of the same step makes again (prepared files, scratch
    // files, listings, the run status): no sync of its own; after a crash of
    // the system such a file may be empty or an earlier one, and the run that
    // makes it again mends it. syncFilesChangedSince puts those of a folder
    // on the disk at once.
    remadeByRerun,
};

// Writes BYTES to FILE through a temporary file in the same directory and a
// rename over FILE, so a failure never leaves a half-written or missing file.
// Throws std::runtime_error naming the file on failure (the old file stays).
void atomicWrite(const fs::path& file, const std::string& bytes, Durability durability);

// atomicWrite of joinCrLf(lines).
void writeLinesAtomic(const fs::path& file, const std::vector<std::string>& lines,
                      Durability durability);

// Puts everything written to the file system that holds DIR on the disk
// (syncfs): the files written remadeByRerun before it then stand a crash of
// the system like durable ones. Throws std::runtime_error "Cannot write the
// files of DIR to the disk: <the system's reason>".
void syncFileSystem(const fs::path& dir);

// The time that the system stamps now on a file it changes (the coarse
// clock of the files' times), in nanoseconds: where syncFilesChangedSince
// starts.
std::int64_t fileClockNow();

// Puts on the disk every regular file of DIR (not what a link points to; a
// sub-folder is not entered) whose bytes or entry changed at SINCE
// (fileClockNow) or later, or up to a second before, and then DIR itself,
// which holds their names and the names removed: what a run wrote there
// without a sync of its own then stands a crash of the system like a
// durable file, and nothing that other programs wrote elsewhere is waited
// for. Throws std::runtime_error "Cannot write FILE to the disk: <the
// system's reason>" (the folder's "Cannot write the files of DIR ...").
void syncFilesChangedSince(const fs::path& dir, std::int64_t since);

// Puts FILE and the folder that holds its name on the disk. Throws like
// syncFilesChangedSince.
void syncFileAndItsFolder(const fs::path& file);

// The one writer of every file the programs and the front end write: the
// bytes go to a temporary file created exclusively (never through a link) in
// FILE's directory, named by temporaryNameFor, and commit() puts it over FILE
// with a rename (with the old file's permissions; synced first when it is
// durable), so FILE is never seen half-written and an entry in its place, a
// symbolic link included, is replaced and never followed. A writer destroyed
// without a commit removes its temporary file and leaves FILE as it was.
//
// A file that is read while it grows (a listing) is published instead: the
// temporary file takes FILE's name at once and the writing goes on there;
// commit() then flushes and closes it.
//
// Methods throw std::runtime_error "Cannot write FILE: <the system's reason>".
class AtomicFileWriter {
  public:
    AtomicFileWriter(const fs::path& file, Durability durability);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    // BYTES at the end of the file: into the buffer when they fit, else
    // through writeSlow.
    void write(std::string_view bytes) {
        if (fd_ >= 0 && bytes.size() < capacity_ - used_) {
            if (!bytes.empty()) std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            return;
        }
        writeSlow(bytes);
    }
    // A line: BYTES and CR LF, as write(BYTES) and write("\r\n") give them.
    void writeLine(std::string_view bytes) {
        if (fd_ >= 0 && bytes.size() + 2 < capacity_ - used_) {
            char* to = buffer_.get() + used_;
            if (!bytes.empty()) std::memcpy(to, bytes.data(), bytes.size());
            to[bytes.size()] = '\r';
            to[bytes.size() + 1] = '\n';
            used_ += bytes.size() + 2;
            return;
        }
        write(bytes);
        write("\r\n");
    }
    void commit();
    // Puts the file in place under its name now; what is written afterwards
    // goes on at its end there.
    void publish();
    bool published() const { return published_; }
    // The temporary file (for reading back what was written; call flush first).
    const fs::path& temporary() const { return tmp_; }
    const fs::path& file() const { return file_; }
    void flush();

  private:
    friend class AtomicFileSet;
    void writeOut(const char* p, std::size_t n);
    // write() for bytes that do not fit in what is left of the buffer (or a
    // closed file, or a buffer not yet made).
    void writeSlow(std::string_view bytes);
    [[noreturn]] void fail(int error);
    unsigned keptMode() const;
    void putInPlace();
    // Everything of a commit but the rename: the temporary file is written
    // out, synced when durable, given its mode and closed, and waits under
    // its name.
    void complete();
    fs::path file_, tmp_;
    Durability durability_;
    int fd_ = -1;
    // The bytes not yet written out: the first used_ of the capacity_ of
    // buffer_ (made at the first write).
    static constexpr std::size_t kBuffer = 1u << 16;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0, capacity_ = 0;
    bool failed_ = false;
    int error_ = 0;  // the system's error of the failure
    bool published_ = false;
    bool completed_ = false;  // closed, the temporary file not yet in place
};

// Files that are written as one: each goes to a temporary file of its own
// (an AtomicFileWriter), and commit() puts them in place only when every one
// of them is complete, one after the other. When one of them cannot be
// written or put in place, those already in place get back what was there
// before (the old entry itself, a link included; a file that was not there
// is removed), so that every file of the set is as it was. A set destroyed
// without a commit, or after a failed one, leaves no temporary file and no
// file changed. (A process killed in the middle of the commit may leave
// some of the files new and one missing.)
class AtomicFileSet {
  public:
    // Every file of the set is written with DURABILITY.
    explicit AtomicFileSet(Durability durability) : durability_(durability) {}
    AtomicFileSet(const AtomicFileSet&) = delete;
    AtomicFileSet& operator=(const AtomicFileSet&) = delete;
    // The writer of FILE, one more file of the set. Throws like the writer.
    AtomicFileWriter& add(const fs::path& file);
    // Writes every file of the set out under its temporary name, so that
    // commit() then only puts them in place: a failure here (a full disk, a
    // file-size limit) has changed no file. Throws like commit().
    void complete();
    // Throws std::runtime_error "Cannot write FILE: <the system's reason>"
    // for the first file that failed.
    void commit();
    // The temporary files of the set, until it is committed.
    std::vector<fs::path> temporaries() const;

  private:
    Durability durability_;
    bool completed_ = false;
    std::vector<std::unique_ptr<AtomicFileWriter>> writers_;
};

// Writes each file of FILES with its bytes, all of them or none
// (AtomicFileSet).
void atomicWriteAll(const std::vector<std::pair<fs::path, std::string>>& files,
                    Durability durability);

// Whether NAME (an entry name, no folder) is one of the temporary files of
// AtomicFileWriter: "." + the file's name + ".tmp" + six letters or digits.
// Such a file is left only by a program that was ended while it wrote.
bool isTemporaryName(const std::string& name);

// Removes from DIR every regular file (or link) whose name isTemporaryName:
// what writers that were ended left behind, but for the temporary files
// KEEP of writers that are still at work. Sub-folders are not entered.
// Returns the entries that could not be removed, with the reason.
std::vector<std::string> removeTemporaryFiles(const fs::path& dir,
                                              const std::vector<fs::path>& keep = {});

// Removes from DIR the temporary files of the files NAMES only: every entry
// that isTemporaryName holds and whose file's name (between the leading "."
// and ".tmp") is one of NAMES, compared as the resolver compares names (an
// existing file in another letter case is written over under its own
// spelling). Such an entry is removed when it is a regular file or a link
// (the link itself, never what it points to); folders and every other entry
// stay. What a program leaves of its own files when it is ended while it
// writes them, so that its next run clears them and nobody else's. Returns
// the entries that could not be removed, with the reason.
std::vector<std::string> removeTemporariesOf(const fs::path& dir,
                                             const std::vector<std::string>& names);

// Whether the user may make and remove entries in the folder DIR (a shared
// installation's folders are not the user's to change).
bool writableFolder(const fs::path& dir);

// Copies the file FROM to TO (OPTIONS as for std::filesystem::copy_file) as
// a file of the user's own: readable and writable by its owner whatever the
// mode of FROM, so that a library copied out of a read-only installation
// can be changed in the copy. Returns whether TO was copied (false with EC
// clear when OPTIONS kept an existing TO); EC tells a failure of the copy or
// of the permissions after it.
bool copyOwnFile(const fs::path& from, const fs::path& to, fs::copy_options options,
                 std::error_code& ec);

// "Cannot write FILE: REASON", REASON the system's text for ERROR.
std::string cannotWriteText(const fs::path& file, int error);
// "Cannot read FILE: REASON".
std::string cannotReadText(const fs::path& file, int error);

// Latin-1 text as UTF-8, at the boundary to the terminal and the file
// system; systemTextToLatin1 is the way back.
std::string latin1ToUtf8(const std::string& latin1);

// Text in the system's encoding (a file name, a command-line argument) as
// Latin-1 text, the encoding of the system's files: each well-formed UTF-8
// sequence becomes its character, one beyond Latin-1 becomes '?', and a byte
// outside a well-formed sequence (a name made with Latin-1 bytes) stands for
// itself.
std::string systemTextToLatin1(const std::string& bytes);

// Message text. Every message of the system (what a box shows, what a program
// writes to standard error and to the status file's message field) is a
// string of bytes read one way: a well-formed UTF-8 sequence stands for its
// character, every other byte for its Latin-1 character. So a path goes into
// a message as its bytes, unchanged, and a Latin-1 text of the system's files
// (a name, a headline, a listing text) goes in as it is; both are converted
// once, where the message is shown.
//
// MESSAGE as UTF-8 for a terminal or a Qt string.
std::string systemTextToUtf8(const std::string& message);

// How many characters of a value a message quotes at most.
inline constexpr std::size_t kQuotedCharacters = 40;

// TEXT as a message quotes a value: in double quotes, whole up to
// kQuotedCharacters characters (counted as a message shows them); a longer
// value by its first ones and "...", followed by its length:
// "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..." (100000 characters).
std::string quotedValue(const std::string& text);
// TEXT cut in the same way, without quotes and length: a name that a
// message shows beside a number ("element 3 (Wall1)").
std::string shortenedText(const std::string& text);

// PATH as the text of a message: its bytes. For display only; a path is never
// formed from such a text. Every message that names a file or folder names it
// through this.
std::string pathText(const fs::path& path);

}  // namespace platform
