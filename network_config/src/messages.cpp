/*
 * Composes the text of the library's errors and raises the ordinary ones. The At functions build a
 * place, which Fail joins to the fault and throws, while the out-of-memory functions only hand
 * over an error for GuardMemory to throw. Parameter text and driver names pass through Quote; a
 * source is appended as it stands.
 */
#include "messages.h"

#include "Linkplan/error.h"

namespace Linkplan::detail {

std::string Quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes would be negative without the cast, pass the test
        // against 0x20 and index kHex out of range. Cast, they are copied unchanged, while 0x1B
        // takes kHex[1] and kHex[11] and shows as \x1B.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// Built by appending: GCC 12 warns wrongly (-Wrestrict) about chains of
// operator+ on temporaries here.
std::string AtLine(std::string_view source, std::size_t line) {
    std::string where(source);
    where.append(":").append(std::to_string(line));
    return where;
}

std::string AtPiece(std::size_t param, std::string_view text, std::string_view piece) {
    std::string where = "parameter ";
    where.append(std::to_string(param)).append(" ").append(Quote(text));
    where.append(", piece ").append(Quote(piece));
    return where;
}

std::string AtInterface(std::size_t i, const EthInfo* eth) {
    std::string where = "interface ";
    where.append(std::to_string(i + 1));
    if (eth != nullptr) where.append(" ").append(Quote(eth->strDriver));
    return where;
}

std::string AtAddress(std::size_t i, const EthInfo& eth, std::size_t k) {
    std::string where = AtInterface(i, &eth);
    where.append(", address ").append(std::to_string(k + 1));
    return where;
}

namespace {

const OutOfMemoryError g_spareOutOfMemory("Linkplan: out of memory");

}  // namespace

const OutOfMemoryError& SpareOutOfMemory() { return g_spareOutOfMemory; }

// Composing the message allocates and may itself throw std::bad_alloc, which GuardMemory answers
// with the spare.
OutOfMemoryError OutOfMemory(const std::string& where) {
    std::string message = where;
    message.append(": out of memory");
    return OutOfMemoryError(message);
}

void Fail(const std::string& where, std::string_view what) {
    std::string message = where;
    message.append(": ").append(what);
    throw Error(message);
}

}  // namespace Linkplan::detail
