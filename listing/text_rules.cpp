#include "text_rules.h"

#include <charconv>

#include "locale_upper_case.h"
#include "path_syntax.h"
#include "upper_text.h"

namespace kobrana {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

bool IsControlCharacter(char byte) {
    return static_cast<unsigned char>(byte) < 0x20 || byte == '\x7F';
}

// Copies `text`, showing control characters (a line break above all) as U+FFFD.
void AppendForDisplay(std::string& out, std::string_view text) {
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!IsControlCharacter(text[at])) continue;
        out.append(text.substr(copied, at - copied));
        out.append(kReplacementCharacter);
        copied = at + 1;
    }
    out.append(text.substr(copied));
}

void AppendNumberPrefix(std::string& out, std::size_t number) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    out.append(digits, result.ptr);
    out.push_back('.');
}

bool IsAscii(std::string_view text) {
    for (char byte : text) {
        if (static_cast<unsigned char>(byte) >= 0x80) return false;
    }
    return true;
}

// Byte offset of the first occurrence of `extension` in `name`, ignoring case. The extension is a
// suffix of the name, so there always is one, and it starts with a dot, so only dots need a look.
std::size_t AsciiExtensionOffset(std::string_view name, std::string_view extension) {
    for (std::size_t at = name.find('.');; at = name.find('.', at + 1)) {
        std::size_t k = 1;
        while (k < extension.size() &&
               UpperCaseByLocale(static_cast<unsigned char>(name[at + k])) ==
                   UpperCaseByLocale(static_cast<unsigned char>(extension[k]))) {
            ++k;
        }
        if (k == extension.size()) return at;
    }
}

// Byte offset just past the first `count` characters of well-formed UTF-8 `text`.
std::size_t ByteOffsetOfCharacter(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; at < text.size() && count > 0; --count) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// The file name split around the occurrence of the extension that the bare name leaves out.
struct BareNameParts {
    std::string_view before;
    std::string_view after;
};

BareNameParts SplitAroundExtension(std::string_view path) {
    const std::string_view name = FileName(path);
    const std::string_view extension = Extension(path);
    if (extension.empty()) return {name, {}};
    if (IsAscii(name)) {
        const std::size_t at = AsciiExtensionOffset(name, extension);
        return {name.substr(0, at), name.substr(at + extension.size())};
    }
    // Compare character by character so that a case map that changes a character's byte length
    // still removes exactly the extension's characters from the original name.
    const std::u32string upperName = UpperCodePoints(name);
    const std::u32string upperExtension = UpperCodePoints(extension);
    const std::size_t first = upperName.find(upperExtension);
    const std::size_t begin = ByteOffsetOfCharacter(name, first);
    const std::size_t end = ByteOffsetOfCharacter(name, first + upperExtension.size());
    return {name.substr(0, begin), name.substr(end)};
}

}  // namespace

std::string_view FileName(std::string_view path) {
    const std::size_t boundary = path.find_last_of(kNameBoundaries);
    return boundary == std::string_view::npos ? path : path.substr(boundary + 1);
}

std::string_view Extension(std::string_view path) {
    const std::string_view name = FileName(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string BareName(std::string_view path) {
    const BareNameParts parts = SplitAroundExtension(path);
    std::string bare(parts.before);
    bare.append(parts.after);
    return bare;
}

void AppendNameLine(std::string& out, std::string_view path, std::size_t number, bool numbered) {
    if (numbered) AppendNumberPrefix(out, number);
    AppendForDisplay(out, FileName(path));
}

void AppendPathLine(std::string& out, std::string_view path, std::size_t number, bool numbered) {
    if (numbered) AppendNumberPrefix(out, number);
    AppendForDisplay(out, path);
}

void AppendMapLine(std::string& out, std::string_view path) {
    const BareNameParts parts = SplitAroundExtension(path);
    AppendForDisplay(out, parts.before);
    AppendForDisplay(out, parts.after);
    out.push_back('=');
    AppendForDisplay(out, path);
}

std::string FileNameCountText(std::size_t count) {
    return "共" + std::to_string(count) + "个文件名";
}

std::string FilePathCountText(std::size_t count) {
    return "共" + std::to_string(count) + "个文件路径";
}

}  // namespace kobrana
