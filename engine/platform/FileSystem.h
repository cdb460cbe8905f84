#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace engine::platform {

// The application's private data folder and every file access of the app. Failures come back as a
// Result whose reason is a sentence naming the path and the system's message.
class FileSystem {
public:
    // The platform's per-user folder for this application, created if missing ("" if unavailable).
    static std::string DefaultDataFolder();

    // Sets the data folder (created with its parents if missing); an empty path selects the default.
    static Status SetDataFolder(const std::string& path);
    // The data folder, ending in '/'. The default one until SetDataFolder is called.
    static const std::string& GetDataFolder();
    // The data folder joined with a file name.
    static std::string DataPath(const std::string& fileName);

    // The path itself or the nearest folder above it that exists as something other than a folder (a
    // file in the way of a folder to be made there); empty if none.
    static std::string FileInTheWay(const std::string& path);

    static bool Exists(const std::string& path);
    static bool IsRegularFile(const std::string& path);

    // Reads a whole regular file; refuses one larger than maxBytes and anything that is not a regular
    // file (a folder, a FIFO, a device), without blocking on it.
    static Result<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::size_t maxBytes);

    // Replaces `path` with `bytes` so that at any moment the path holds either the old or the new
    // content: writes a temporary file in the same folder, syncs it, renames it over the path and
    // syncs the folder. On failure the temporary file is removed and the old file is untouched. Refuses
    // a path that holds something other than a regular file. On the web the old file is unlinked just
    // before the rename (that file system would keep it reachable); no other code runs in between, and
    // the page copies the folder to IndexedDB only afterwards.
    static Status WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
    // The temporary files that WriteFileAtomic makes: "NAME.tmp-" and six characters.
    static bool IsTemporaryName(const std::string& fileName);
    // Deletes the temporary files of interrupted atomic writes (a kill in the middle) in a folder and
    // returns their names.
    static std::vector<std::string> RemoveInterruptedWrites(const std::string& folder);

    // The names of the entries of a folder (none when it cannot be read).
    static std::vector<std::string> ListFolder(const std::string& folder);
    // Moves a file aside to "PATH.KIND-YYYYMMDD-HHMMSS" (local time; then "-2", "-3", ... within the same
    // second, numbered after the last one there) and returns the new path.
    static Result<std::string> MoveAside(const std::string& path, const std::string& kind);
    // Writes `bytes` (the file's content as read) under the name MoveAside would give, leaving the file.
    static Result<std::string> CopyAside(const std::string& path, const std::string& kind,
                                         std::span<const std::uint8_t> bytes);

    // Deletes a file; a missing file is not an error.
    static Status DeleteFile(const std::string& path);
    static Status Rename(const std::string& from, const std::string& to);

    // The system error code (errno) of the last failure reported by this class, 0 if none.
    static int LastErrorCode();
};

}  // namespace engine::platform
