// The entry of a command on Windows. The arguments come as UTF-16 (wmain,
// linked with -municode) and are converted once to UTF-8. Standard output
// and error take UTF-8 from the command and write it as Windows programs
// print: to a console as UTF-16 (WriteConsoleW), whatever its code page;
// redirected to a file or a pipe, in the ANSI code page, the encoding the
// node files are written in, with CR LF line ends as in text mode.

#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "entry.h"
#include "output.h"

namespace {

// UTF-16 to UTF-8; false for text that is not valid UTF-16 (an unpaired
// surrogate).
bool ToUtf8(const wchar_t* text, std::string& out) {
    const int length = static_cast<int>(wcslen(text));
    out.clear();
    if (length == 0) return true;
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) return false;
    out.resize(static_cast<std::size_t>(size));
    return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, out.data(), size,
                               nullptr, nullptr) == size;
}

// The length of the start of text that ends on a whole UTF-8 sequence: a
// sequence cut by the end of a buffer waits for its rest.
std::size_t WholeSequences(const std::string& text) {
    std::size_t end = text.size();
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto b = static_cast<unsigned char>(text[text.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (need > back) end = text.size() - back;
        break;
    }
    return end;
}

// A stream buffer over a standard handle that takes UTF-8.
class HandleBuffer : public std::streambuf {
  public:
    explicit HandleBuffer(DWORD which) : handle_(GetStdHandle(which)) {
        DWORD mode = 0;
        console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
                   GetConsoleMode(handle_, &mode) != 0;
    }

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? 0 : c;
        pending_.push_back(traits_type::to_char_type(c));
        if (pending_.size() >= kChunk && sync() != 0) return traits_type::eof();
        return c;
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        if (pending_.size() >= kChunk && sync() != 0) return 0;
        return n;
    }

    int sync() override {
        const std::size_t whole = WholeSequences(pending_);
        if (whole == 0) return failed_ ? -1 : 0;
        const bool ok = Write(pending_.substr(0, whole));
        pending_.erase(0, whole);
        failed_ = failed_ || !ok;
        return failed_ ? -1 : 0;
    }

  private:
    static constexpr std::size_t kChunk = 4096;

    bool Write(const std::string& utf8) {
        if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return false;
        const int size =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        if (size <= 0) return false;
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            size);
        if (console_) {
            for (std::size_t done = 0; done < wide.size();) {
                DWORD written = 0;
                if (!WriteConsoleW(handle_, wide.data() + done,
                                   static_cast<DWORD>(wide.size() - done), &written, nullptr) ||
                    written == 0)
                    return false;
                done += written;
            }
            return true;
        }
        std::wstring lines;
        lines.reserve(wide.size() + wide.size() / 16);
        for (const wchar_t c : wide) {
            if (c == L'\n') lines += L'\r';
            lines += c;
        }
        const UINT codePage = GetACP();
        const int bytes =
            WideCharToMultiByte(codePage, 0, lines.data(), static_cast<int>(lines.size()), nullptr,
                                0, nullptr, nullptr);
        if (bytes <= 0) return false;
        std::string out(static_cast<std::size_t>(bytes), '\0');
        WideCharToMultiByte(codePage, 0, lines.data(), static_cast<int>(lines.size()), out.data(),
                            bytes, nullptr, nullptr);
        for (std::size_t done = 0; done < out.size();) {
            DWORD written = 0;
            if (!WriteFile(handle_, out.data() + done, static_cast<DWORD>(out.size() - done),
                           &written, nullptr) ||
                written == 0)
                return false;
            done += written;
        }
        return true;
    }

    HANDLE handle_;
    bool console_ = false;
    bool failed_ = false;
    std::string pending_;
};

// Puts the buffers under std::cout and std::cerr for the life of the
// object, and the former ones back after it: the standard streams outlive
// main and flush once more at exit.
class StandardStreams {
  public:
    StandardStreams()
        : out_(STD_OUTPUT_HANDLE),
          err_(STD_ERROR_HANDLE),
          oldOut_(std::cout.rdbuf(&out_)),
          oldErr_(std::cerr.rdbuf(&err_)) {}
    ~StandardStreams() {
        std::cout.flush();
        std::cerr.flush();
        std::cout.rdbuf(oldOut_);
        std::cerr.rdbuf(oldErr_);
    }
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

  private:
    HandleBuffer out_;
    HandleBuffer err_;
    std::streambuf* oldOut_;
    std::streambuf* oldErr_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const StandardStreams streams;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string arg;
        if (!ToUtf8(argv[i], arg)) {
            std::cerr << Tools::kProgram << ": argument " << i
                      << " is not valid UTF-16 (an unpaired surrogate)\n";
            return 64;  // EX_USAGE
        }
        args.push_back(std::move(arg));
    }
    return Tools::FinishOutput(Tools::kProgram, Tools::Main(args));
}
