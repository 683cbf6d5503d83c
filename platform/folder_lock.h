// An exclusive lock on a folder, so that one process at a time works in it:
// flock on the folder itself. The system releases it when the process ends
// in any way (a kill included), and it leaves no file behind that a later
// process would have to judge.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class FolderLock {
  public:
    enum class State {
        Held,   // this object holds the lock
        Busy,   // another holder has it (holderPid() tells which process, when known)
        Failed  // the folder could not be opened or locked (problem() tells why)
    };

    // Takes the lock on DIR without waiting. Never throws.
    static FolderLock tryLock(const std::filesystem::path& dir);

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();  // releases a lock it holds

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    const std::filesystem::path& folder() const { return dir_; }
    // For Busy: the process that holds the lock (0 when it cannot be found)
    // and that process's program name ("" when unknown).
    int holderPid() const { return holderPid_; }
    const std::string& holderName() const { return holderName_; }
    // For Failed: the system's reason.
    const std::string& problem() const { return problem_; }

    void release();

  private:
    std::filesystem::path dir_;
    int fd_ = -1;
    State state_ = State::Failed;
    int holderPid_ = 0;
    std::string holderName_;
    std::string problem_;
};

}  // namespace platform
