// Small helpers the fuzz targets share: the input as text and as a stream, and a check
// that stops the run with a message when a reader breaks its contract.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "orvikon/rtl/stream.h"

namespace orv::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

inline void FillStream(TMemoryStream& s, const uint8_t* data, size_t size)
{
    s.Clear();
    if (size > 0) s.WriteBuffer(data, static_cast<int64_t>(size));
    s.SetPosition(0);
}

// The input as a file of its own for the readers that open files themselves: named per
// process (targets may run side by side), removed when it goes out of scope.
class TempFile {
public:
    TempFile(const char* tag, const uint8_t* data, size_t size)
        : path_(std::string("/tmp/orv_") + tag + "_" + std::to_string(getpid()))
    {
        if (FILE* f = std::fopen(path_.c_str(), "wb")) {
            if (size > 0) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The whole of a file as text; empty when it cannot be read.
inline std::string FileText(const std::string& Path)
{
    std::string text;
    if (FILE* f = std::fopen(Path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// A broken contract is a finding: report and abort so libFuzzer keeps the input.
inline void Require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "contract broken: %s\n", what);
        std::abort();
    }
}

}  // namespace orv::fuzz
