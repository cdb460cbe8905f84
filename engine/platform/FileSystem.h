#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::platform {

// The application's private data folder and every file access of the app. Failures come back as
// false plus a reason in `error` (a sentence naming the path and the system's message).
class FileSystem {
public:
    // The platform's per-user folder for this application, created if missing ("" if unavailable).
    static std::string DefaultDataFolder();

    // Sets the data folder (created with its parents if missing); an empty path selects the default.
    static bool SetDataFolder(const std::string& path, std::string* error = nullptr);
    // The data folder, ending in '/'. The default one until SetDataFolder is called.
    static const std::string& GetDataFolder();
    // The data folder joined with a file name.
    static std::string DataPath(const std::string& fileName);

    static bool Exists(const std::string& path);
    static bool IsRegularFile(const std::string& path);

    // Reads a whole regular file; refuses one larger than maxBytes and anything that is not a regular
    // file (a folder, a FIFO, a device), without blocking on it.
    static bool ReadFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                         std::string& error);

    // Replaces `path` with `bytes` so that at any moment the path holds either the old or the new
    // content: writes a temporary file in the same folder, syncs it, renames it over the path and
    // syncs the folder. On failure the temporary file is removed and the old file is untouched. Refuses
    // a path that holds something other than a regular file.
    static bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
    // The temporary files that WriteFileAtomic makes: "NAME.tmp-" and six characters.
    static bool IsTemporaryName(const std::string& fileName);
    // Deletes the temporary files of interrupted atomic writes (a kill in the middle) in a folder and
    // returns their names.
    static std::vector<std::string> RemoveInterruptedWrites(const std::string& folder);

    // The names of the entries of a folder (none when it cannot be read).
    static std::vector<std::string> ListFolder(const std::string& folder);
    // Moves a file aside to "PATH.KIND-YYYYMMDD-HHMMSS" (local time; then "-2", "-3", ... within the same
    // second, numbered after the last one there) and returns the new path in `moved`.
    static bool MoveAside(const std::string& path, const std::string& kind, std::string& moved, std::string& error);

    // Deletes a file; a missing file is not an error.
    static bool DeleteFile(const std::string& path, std::string& error);
    static bool Rename(const std::string& from, const std::string& to, std::string& error);

    // The system error code (errno) of the last failure reported by this class, 0 if none.
    static int LastErrorCode();
};

}  // namespace engine::platform
