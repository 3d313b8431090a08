/*
 * Creates the window's font from the first face in a fixed list that the system has. FaceInstalled
 * asks GDI to enumerate a face by name, and NoteFaceFound records whether there was a match. The
 * caller owns the returned font.
 */
#include "win32/window_font.h"

namespace kobrana::win32 {
namespace {

int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero stops the enumeration, as one match is enough.
    return 0;
}

bool FaceInstalled(const wchar_t* face) {
    LOGFONTW wanted{};
    // DEFAULT_CHARSET matches the face in whatever character sets it has, so the name alone
    // decides.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

HFONT CreateWindowFont(UINT dpi) {
    // SimSun first, as the window's definition names it; then what Windows and Linux ship.
    constexpr const wchar_t* kFaces[] = {L"SimSun", L"宋体", L"NSimSun", L"Microsoft YaHei",
                                         L"WenQuanYi Zen Hei"};
    // Used when none of the candidates is installed.
    const wchar_t* face = L"MS Shell Dlg 2";
    for (const wchar_t* candidate : kFaces) {
        if (FaceInstalled(candidate)) {
            face = candidate;
            break;
        }
    }
    // A negative height asks for the character height without internal leading, not the cell
    // height. At 144 dpi it is -(12 * 144 / 96) = -18.
    const int height = -MulDiv(12, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

}  // namespace kobrana::win32
