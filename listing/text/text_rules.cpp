#include "listing/text/text_rules.h"

#include <algorithm>
#include <charconv>

#include "listing/text/path_syntax.h"
#include "listing/text/upper_text.h"
#include "listing/text/utf8.h"

namespace kobrana {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Bytes of the character at `at` that would break a column's line: a control character (C1's
// NEL too is a line break to many tools), or the line and paragraph separators U+2028 and
// U+2029, which text widgets also break at. 0 for any other character.
std::size_t LineBreakingLengthAt(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return 1;
    const auto next = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) return 2;  // U+0080 to U+009F
    const bool separator = byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9);
    return separator ? 3 : 0;
}

// Written without an early exit so that the compiler checks many bytes at once: names are short,
// but there are millions of them. The lead byte of a C1 control or a separator only calls for the
// exact check.
bool HasLineBreakingCharacter(std::string_view text) {
    unsigned char suspicious = 0;  // a byte, so that each vector lane holds one byte of text
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        suspicious |= static_cast<unsigned char>((byte < 0x20) | (byte == 0x7F) | (byte == 0xC2) |
                                                 (byte == 0xE2));
    }
    if (suspicious == 0) return false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (LineBreakingLengthAt(text, at) != 0) return true;
    }
    return false;
}

// Copies `text`, showing each character that would break the line as U+FFFD, so that one file
// always stays one line.
void AppendForDisplay(std::string& out, std::string_view text) {
    if (!HasLineBreakingCharacter(text)) {
        out.append(text);
        return;
    }
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = LineBreakingLengthAt(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        out.append(text.substr(copied, at - copied));
        out.append(kReplacementCharacter);
        at += length;
        copied = at;
    }
    out.append(text.substr(copied));
}

void AppendNumberPrefix(std::string& out, std::size_t number) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    out.append(digits, result.ptr);
    out.push_back('.');
}

// Length in bytes of the text at `at` in `name` that equals `extension` ignoring case, or 0 when
// none does. Compared character by character, so a case map that changes a character's byte
// length still covers exactly the extension's characters of the original name.
std::size_t MatchingLengthAt(std::string_view name, std::size_t at, std::string_view extension) {
    const std::size_t start = at;
    for (std::size_t e = 0; e < extension.size();) {
        if (at == name.size()) return 0;
        if (UpperCase(NextCodePoint(name, at)) != UpperCase(NextCodePoint(extension, e))) {
            return 0;
        }
    }
    return at - start;
}

// The file name split around the first occurrence of its extension, which the bare name leaves
// out. The extension starts with a dot and is a suffix of the name, so only dots need a look and
// there always is an occurrence.
struct BareNameParts {
    std::string_view before;
    std::string_view after;
};

// The extension of a file name, which holds no separator.
std::string_view ExtensionOfName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

BareNameParts SplitAroundExtension(std::string_view path) {
    const std::string_view name = FileName(path);
    const std::string_view extension = ExtensionOfName(name);
    if (extension.empty()) return {name, {}};
    for (std::size_t dot = name.find('.');; dot = name.find('.', dot + 1)) {
        if (const std::size_t length = MatchingLengthAt(name, dot, extension); length != 0) {
            return {name.substr(0, dot), name.substr(dot + length)};
        }
    }
}

}  // namespace

std::string_view PathBelowBase(std::string_view path, std::size_t baseLength) {
    return path.substr(std::min(baseLength, path.size()));
}

std::string_view FileName(std::string_view path) {
    std::size_t start = path.size();
    while (start > 0 && !IsNameBoundary(path[start - 1])) --start;
    return path.substr(start);
}

std::string_view Extension(std::string_view path) { return ExtensionOfName(FileName(path)); }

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

std::string StoppedText(std::size_t count) {
    return "已停止，已找到 " + std::to_string(count) + " 个文件";
}

std::string NotOpenedText() { return "无法打开所选目录"; }

std::string NoDirectoryChosenText() { return "请先选择目录"; }

std::string DirectoryChangedText() { return "目录已更改，按生成重新列出"; }

std::string IncompleteText() { return "部分目录无法打开，列表不完整"; }

std::string OutOfMemoryText() { return "内存不足，已停止"; }

std::string MaskSeparatorHintText() { return "多个掩码请用 ; 分隔"; }

}  // namespace kobrana
