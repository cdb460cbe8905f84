/*
 * Reads, writes, lists and renames files, and keeps the process-wide data folder that DataPath
 * builds on. WriteFileAtomic fills a temporary file beside the target and renames it into place;
 * RemoveInterruptedWrites later deletes such files left behind by a stopped run. MoveAside and
 * CopyAside take a dated name from AsideName, then go through Rename or WriteFileAtomic. Failures
 * come back as Status or Result, and those built by Failed or Refused also leave their code for
 * LastErrorCode. WriteFileAtomic, Rename and DeleteFile call Changed after a change, which lets
 * the web page store the files.
 */
#include "engine/platform/FileSystem.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

namespace {

// Shared by WriteFileAtomic, which appends it, and IsTemporaryName, which looks for it.
const std::string TEMPORARY_MARK = ".tmp-";

std::string& DataFolder() {
    static std::string folder;
    return folder;
}

// A success does not reset the code, so it is meaningful only right after a failure.
int& LastCode() {
    static int code = 0;
    return code;
}

// A failure of a system call on `path`, with the system's message; `code` is kept as the last error.
Status Failed(const std::string& what, const std::string& path, int code) {
    LastCode() = code;
    return Status::Failure(what + " \"" + path + "\": " + std::strerror(code));
}

// A failure with its own reason and error code.
Status Refused(std::string reason, int code) {
    LastCode() = code;
    return Status::Failure(std::move(reason));
}

// A change in the data folder: on the web the page copies the files to the browser's storage.
void Changed() {
#ifdef __EMSCRIPTEN__
    // The block is JavaScript, which the formatter would break.
    // clang-format off
    EM_ASM({ if (Module.maqPersist) Module.maqPersist(); });
    // clang-format on
#endif
}

// "a/b.json" gives "a", "/b.json" gives "/" and a bare "b.json" gives ".".
std::string Directory(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // A write may take only part of the data, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write of 0 bytes sets no errno. Treating it as a full disk gives the caller a
            // reason and keeps the loop from spinning.
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string FileSystem::DefaultDataFolder() {
#ifdef __EMSCRIPTEN__
    return "/data/";  // the page keeps this folder in the browser's IndexedDB
#endif
    char* pref = SDL_GetPrefPath("Maquininha", "Maquininha");
    if (!pref) return "";
    // Copied before SDL's buffer is freed.
    std::string folder = pref;
    SDL_free(pref);
    return folder;
}

Status FileSystem::SetDataFolder(const std::string& path) {
    std::string folder = path.empty() ? DefaultDataFolder() : path;
    if (folder.empty()) return Status::Failure(std::string("no data folder: ") + SDL_GetError());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        return Status::Failure("cannot create the data folder \"" + folder +
                               "\": " + (ec ? ec.message() : "not a folder"));
    // DataPath simply appends the file name, so the stored folder must end in a slash.
    if (folder.back() != '/') folder += '/';
    // Reached only when the folder exists, so a failed call keeps the previous one.
    DataFolder() = folder;
    return Success();
}

const std::string& FileSystem::GetDataFolder() {
    // The default folder is chosen on first use; after a failure the value stays empty and the
    // next call tries again.
    if (DataFolder().empty()) SetDataFolder("");
    return DataFolder();
}

std::string FileSystem::DataPath(const std::string& fileName) { return GetDataFolder() + fileName; }

// Climbs from the path towards the root and returns the first thing that exists and is not a
// folder. If "/d/a" is a file, "/d/a/b.json" yields "/d/a"; a path that is itself a file yields
// itself.
std::string FileSystem::FileInTheWay(const std::string& path) {
    if (path.empty()) return {};
    std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    if (!p.has_filename()) p = p.parent_path();  // "a/b/" is the folder "a/b"
    for (; !p.empty(); p = p.parent_path()) {
        std::error_code ec;
        auto status = std::filesystem::status(p, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) return p.string();
        // The root is its own parent, so without this the loop would never end.
        if (p == p.parent_path()) break;
    }
    return {};
}

bool FileSystem::Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool FileSystem::IsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Result<std::vector<std::uint8_t>> FileSystem::ReadFile(const std::string& path, std::size_t maxBytes) {
    using Bytes = std::vector<std::uint8_t>;
    // Without blocking: opening a FIFO for reading would wait for a writer forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Failed("cannot open", path, errno).As<Bytes>();
    struct stat st;
    // Asks about the open descriptor, not the name, so the checks hold for the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        // Saved first because close may overwrite errno.
        int code = errno;
        ::close(fd);
        return Failed("cannot read", path, code).As<Bytes>();
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Refused("\"" + path + "\" is not a regular file", EISDIR).As<Bytes>();
    }
    const std::string tooLarge = "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return Refused(tooLarge, EFBIG).As<Bytes>();
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        // With a cap of 10 and a file of 4 bytes, the full buffer grows to 11. Reading 0 more
        // bytes ends the loop at 4; if the file has grown past the cap, the 11th byte proves it
        // and the result is refused.
        if (done == out.size()) {
            // The file may have grown since fstat: read one byte more to find out.
            if (out.size() >= maxBytes + 1) break;
            out.resize(std::min(maxBytes + 1, out.size() + 65536));
        }
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            return Failed("cannot read", path, code).As<Bytes>();
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > maxBytes) return Refused(tooLarge, EFBIG).As<Bytes>();
    // Drops the spare room added while probing for the end.
    out.resize(done);
    return Result<Bytes>(std::move(out));
}

Status FileSystem::WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string folder = Directory(path);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Refused("\"" + path + "\" is not a regular file", EISDIR);
    // Lies in the target's folder because a rename replaces a file atomically only within one file
    // system. mkstemp overwrites the six X's, so temp then holds the real name.
    std::string temp = path + TEMPORARY_MARK + "XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return Failed("cannot create a temporary file for", path, errno);
    auto abandon = [&](const char* what) {
        // Taken before the clean-up calls, which may change errno.
        int code = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Failed(what, path, code);
    };
    // mkstemp creates the file readable by its owner only; this gives it the usual permissions of
    // a data file.
    if (::fchmod(fd, 0644) != 0) return abandon("cannot set the permissions of the temporary file for");
    if (!WriteAll(fd, bytes.data(), bytes.size())) return abandon("cannot write");
    // The content must reach the disk before the rename, or a power cut could leave the final name
    // on an incomplete file.
    if (::fsync(fd) != 0) return abandon("cannot sync");
    // Does not use abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        return Failed("cannot close", path, code);
    }
#ifdef __EMSCRIPTEN__
    // The browser's in-memory file system keeps a file that a rename replaced reachable by its name
    // (stat and open find it once the new one is deleted): the old one goes first. Its writes are
    // atomic to the page anyway, which copies the folder to IndexedDB only after the step.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        int code = errno;
        ::unlink(temp.c_str());
        return Failed("cannot replace", path, code);
    }
#endif
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        return Failed("cannot replace", path, code);
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // The new file is in place; a failed folder sync only weakens durability across a power cut.
        ::fsync(dir);
        ::close(dir);
    }
    Changed();
    return Success();
}

Status FileSystem::DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        Changed();
        return Success();
    }
    // A file that is already gone counts as deleted, and Changed is not called since nothing
    // changed.
    if (errno == ENOENT) return Success();
    return Failed("cannot delete", path, errno);
}

Status FileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) {
        Changed();
        return Success();
    }
    // Failed adds the second path in quotes, which completes the sentence: cannot rename "a" to
    // "b".
    return Failed("cannot rename \"" + from + "\" to", to, errno);
}

bool FileSystem::IsTemporaryName(const std::string& fileName) {
    auto mark = fileName.rfind(TEMPORARY_MARK);
    // In "save.json.tmp-a1B2c3" the mark is at 9, and 9 + 5 + 6 is the full length of 20. The 6
    // matches the X's in WriteFileAtomic, and a name that starts with the mark does not count.
    return mark != std::string::npos && mark > 0 && fileName.size() == mark + TEMPORARY_MARK.size() + 6;
}

// Must not run while a write into this folder is under way, since its temporary file looks the
// same as an abandoned one.
std::vector<std::string> FileSystem::RemoveInterruptedWrites(const std::string& folder) {
    std::vector<std::string> removed;
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : ListFolder(folder)) {
        if (!IsTemporaryName(name)) continue;
        std::string path = prefix + name;
        struct stat st;
        // lstat does not follow links, so a symbolic link with such a name is left alone.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            removed.push_back(name);
    }
    return removed;
}

std::vector<std::string> FileSystem::ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error ends the loop without throwing, and the names found so far are returned, in no
    // particular order and with subfolders among them.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

namespace {

// "PATH.KIND-YYYYMMDD-HHMMSS", numbered after the last copy of that second so that the numbers follow
// the order of the copies even when older ones were removed.
Result<std::string> AsideName(const std::string& path, const std::string& kind) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + "." + kind + "-" + stamp;
    std::string baseName = base.substr(base.find_last_of('/') + 1);
    long last = 0;
    for (const std::string& name : FileSystem::ListFolder(Directory(path))) {
        if (name == baseName) {
            // The copy without a number counts as the first, so the next one becomes "-2".
            last = std::max(last, 1L);
        } else if (name.size() > baseName.size() + 1 && name.rfind(baseName + "-", 0) == 0) {
            long n = 0;
            const char* first = name.data() + baseName.size() + 1;
            auto [end, ec] = std::from_chars(first, name.data() + name.size(), n);
            // The whole rest must be a number: "-3" counts, "-3.bak" does not.
            if (ec == std::errc() && end == name.data() + name.size()) last = std::max(last, n);
        }
    }
    // With the bare name and "-3" present, last is 3 and the new copy gets "-4"; the free "-2" is
    // not reused.
    std::string target = last == 0 ? base : base + "-" + std::to_string(last + 1);
    // Catches a name the listing did not show, for example because it ended early; Rename would
    // replace that file.
    if (FileSystem::Exists(target)) return Refused("\"" + target + "\" is taken", EEXIST).As<std::string>();
    return Result<std::string>(target);
}

}  // namespace

Result<std::string> FileSystem::MoveAside(const std::string& path, const std::string& kind) {
    auto target = AsideName(path, kind);
    if (!target) return target;
    if (Status renamed = Rename(path, target.Value()); !renamed) return renamed.As<std::string>();
    return target;
}

Result<std::string> FileSystem::CopyAside(const std::string& path, const std::string& kind,
                                          std::span<const std::uint8_t> bytes) {
    auto target = AsideName(path, kind);
    if (!target) return target;
    // Stores the bytes the caller passes in and does not read `path`, which stays as it is.
    if (Status written = WriteFileAtomic(target.Value(), bytes); !written) return written.As<std::string>();
    return target;
}

int FileSystem::LastErrorCode() { return LastCode(); }

}  // namespace engine::platform
