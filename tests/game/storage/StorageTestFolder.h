/*
 * Gives a test its own temporary directory and makes it the engine's data folder, so of two
 * objects the one constructed last is current.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/FileSystem.h"

namespace storage_test {

// A fresh data folder for one test, removed afterwards.
class TestFolder {
public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-storage-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer, so pattern must be a writable string.
        path = mkdtemp(pattern.data());
        engine::platform::FileSystem::SetDataFolder(path);
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

}  // namespace storage_test
