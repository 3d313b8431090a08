// Saving a column on Windows: the dialog it asks, the bytes it writes (those of the shared model,
// CRLF and no BOM), a path longer than MAX_PATH, and the failures it tells of.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "column/saved_text.h"
#include "tests/listing/fixture_tree.h"
#include "tests/win32/form_test_support.h"
#include "win32/column_control.h"
#include "win32/column_file.h"
#include "win32/column_saver.h"
#include "win32/save_dialog.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

using column::SaveFailure;
using testing::PressKey;
using testing::Type;

// Gives the raw bytes, so line endings and a BOM can be seen, and tells a file that cannot be
// opened (no value) from an empty one. Sharing only reading makes the open fail while a handle for
// writing is still open.
std::optional<std::string> Contents(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    // At the end of a file ReadFile succeeds with zero bytes, so the count ends the loop as well
    // as a failure does.
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    return bytes;
}

// Any old content is cut off first. A failed assertion returns from this helper only, and the
// calling test goes on.
void Write(const std::wstring& path, const std::string& bytes) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Hidden files are found too, so a temporary file left behind would show whatever its attributes.
// The names are sorted because the order of a search depends on the file system. A folder that
// cannot be searched gives an empty list.
std::vector<std::wstring> Entries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes the model hands out for a saved file, as every window writes them.
std::string SavedBytes(const column::ColumnText& text) {
    std::string bytes;
    // Each chunk is copied before the callback returns, so the view need not stay valid after it.
    column::ForEachSavedChunk(text, [&bytes](std::string_view chunk) {
        bytes += chunk;
        return true;
    });
    return bytes;
}

// Gets a model text by way of a real control that is never shown, so lines are split as WM_SETTEXT
// splits them. The copy is made before the parent is destroyed, because the column and its editor
// go with it.
column::ColumnText TextOfLines(const std::wstring& text) {
    const HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    const HWND column = ColumnControl::Create(parent, 1, L"文件名");
    SendMessageW(column, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    column::ColumnText copy = ColumnControl::Of(column)->editor().text();
    DestroyWindow(parent);
    return copy;
}

// What the box that tells of a failure said, read while it is up and then closed.
std::wstring failureBoxText;

// A message box blocks its caller but runs a message loop, and that loop delivers this timer. Each
// tick looks for the box and returns if it is not up yet. The timer has no window, so it is ended
// by the id passed in.
void CALLBACK ReadAndCloseFailureBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(L"#32770", SaveFailureBoxTitle().c_str());
    if (box == nullptr) return;
    KillTimer(nullptr, timer);
    wchar_t text[4096] = {};
    // The message box's text is its static control of id 0xFFFF.
    GetDlgItemTextW(box, 0xFFFF, text, 4096);
    failureBoxText = text;
    // The answer is posted, not sent, so the box closes after this callback has returned.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// The window, with the save dialog answered by the test.
class SavingAColumn : public testing::ShownForm {
  protected:
    // The picker stands in for the dialog: it records who asked and for what, then returns the
    // answer the test has set. It holds a pointer to this fixture.
    void SetUp() override {
        ShownForm::SetUp();
        SetSaveFilePicker([this](HWND owner, const SaveDialogRequest& request) {
            owners_.push_back(owner);
            requests_.push_back(request);
            return answer_;
        });
    }
    void TearDown() override {
        // The picker is taken out before the fixture goes, or a later save would call into a
        // destroyed object.
        SetSaveFilePicker({});
        ShownForm::TearDown();
    }
    // Goes through the form's window as a real Ctrl+S would, so the shortcut is tested along with
    // the saving.
    void save(HWND column) { PressKey(window_, column, 'S', true); }
    const column::ColumnText& textOf(HWND column) const {
        return ColumnControl::Of(column)->editor().text();
    }

    // The path the dialog is to return. Empty means cancelled, which is how each test begins.
    std::optional<std::wstring> answer_;
    std::vector<HWND> owners_;
    std::vector<SaveDialogRequest> requests_;
};

// No answer is set, so every dialog here counts as cancelled and nothing is written to the real
// Documents folder.
TEST_F(SavingAColumn, CtrlSAsksForAFileInTheDocumentsFolderNamedAfterTheColumn) {
    struct Row {
        HWND column;
        std::wstring name;
    };
    // The shell allocates this string, so it is copied and then freed with CoTaskMemFree.
    PWSTR documents = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)));
    const std::wstring documentsFolder = documents;
    CoTaskMemFree(documents);
    for (const Row& row : {Row{form_->Memo1, L"文件名.txt"}, Row{form_->Memo2, L"文件路径.txt"},
                           Row{form_->Memo3, L"文件名=文件路径.txt"}}) {
        // Cleared for each column so that a count of one means this key press asked exactly once.
        // The owners pile up, so only the last is looked at.
        requests_.clear();
        save(row.column);
        ASSERT_EQ(requests_.size(), 1u);
        EXPECT_EQ(requests_[0].title, L"保存为");
        EXPECT_EQ(requests_[0].suggestedName, row.name);
        EXPECT_EQ(requests_[0].startFolder, documentsFolder);
        EXPECT_EQ(owners_.back(), window_);
    }
}

TEST_F(SavingAColumn, WritesTheColumnAsShownWithItsEditsOverAnOldFile) {
    const testing::FixtureTree tree;
    tree.build({"out/"});
    const std::wstring folder = Wide(tree.path("out"));
    const std::wstring target = folder + L"\\路径.txt";
    // The old text is the longer one, so writing over it without cutting it off would leave a tail
    // behind.
    Write(target, "old contents, longer than the new ones will be\r\n");
    SendMessageW(form_->Memo2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"C:\\a.txt\r\nC:\\b.txt"));
    // Ctrl+End puts the typed character after the last line, which shows that the file gets the
    // edited text and not the one first set.
    PressKey(window_, form_->Memo2, VK_END, true);
    Type(form_->Memo2, L"改");
    answer_ = target;
    save(form_->Memo2);

    // The model's own bytes: UTF-8 without a BOM, each line ending in CRLF.
    EXPECT_EQ(Contents(target), SavedBytes(textOf(form_->Memo2)));
    EXPECT_EQ(Contents(target), "C:\\a.txt\r\nC:\\b.txt改\r\n");
    // No temporary file is left beside it.
    EXPECT_EQ(Entries(folder), std::vector<std::wstring>{L"路径.txt"});

    // A cancelled dialog writes nothing.
    answer_.reset();
    // The text now differs from the file, so a save that ignored the cancelling would show.
    Type(form_->Memo2, L"x");
    save(form_->Memo2);
    EXPECT_EQ(Contents(target), "C:\\a.txt\r\nC:\\b.txt改\r\n");
}

// On failure the test is marked as failed and the time returned is zero.
FILETIME CreationTimeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
    return data.ftCreationTime;
}

// FILETIME is a plain structure without a comparison of its own; both halves must match.
bool operator==(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Wine's ReplaceFileW only moves the new file over the old one, keeping none of the old one's
// attributes, times or streams.
bool ReplacingKeepsWhatTheFileHad() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
}

// A file saved over keeps what it had besides its bytes; a new one has only the bytes.
TEST_F(SavingAColumn, AFileSavedOverKeepsItsAttributesAndCreationTime) {
    const testing::FixtureTree tree;
    const std::wstring old = Wide(tree.root()) + L"\\old.txt";
    Write(old, "old");
    // Set after the file is written, and the creation time is read before the save, so both are
    // known beforehand.
    ASSERT_TRUE(SetFileAttributesW(old.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const FILETIME created = CreationTimeOf(old);
    Sleep(20);  // a copy made now would show a later creation time
    const column::ColumnText text = TextOfLines(L"新\r\nnew");
    ASSERT_TRUE(SaveColumnText(text, old).saved());
    EXPECT_EQ(Contents(old), SavedBytes(text));
    // The bytes are checked everywhere, but the attributes and time only where replacing a file
    // carries them over.
    if (ReplacingKeepsWhatTheFileHad()) {
        EXPECT_EQ(
            GetFileAttributesW(old.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
        // EXPECT_EQ's template would not find the operator== of this namespace, since FILETIME is
        // a global type, so the comparison is made here.
        EXPECT_TRUE(CreationTimeOf(old) == created);
    }

    const std::wstring fresh = Wide(tree.root()) + L"\\new.txt";
    ASSERT_TRUE(SaveColumnText(text, fresh).saved());
    EXPECT_EQ(Contents(fresh), SavedBytes(text));
    EXPECT_EQ(GetFileAttributesW(fresh.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    // The list includes the hidden old.txt, and a leftover temporary file would be a third name.
    EXPECT_EQ(Entries(Wide(tree.root())), (std::vector<std::wstring>{L"new.txt", L"old.txt"}));
}

TEST_F(SavingAColumn, APathLongerThanMaxPathIsWritten) {
    const testing::FixtureTree tree;
    // Five folders of 60 characters with four separators make 304, already over the 260 of
    // MAX_PATH, while each single name stays within what a file system allows.
    const std::string level(60, 'd');
    const std::string folder = level + "/" + level + "/" + level + "/" + level + "/" + level;
    tree.build({folder + "/"});
    const std::wstring target = Wide(tree.path(folder)) + L"\\" + std::wstring(60, L'f') + L".txt";
    ASSERT_GT(target.size(), static_cast<std::size_t>(MAX_PATH));
    const column::ColumnText text = TextOfLines(L"一\r\n二");
    EXPECT_TRUE(SaveColumnText(text, target).saved());
    // The reading helper opens the path as given, so it gets the prefix that lifts the length
    // limit. The save was given the plain path and has to cope by itself.
    EXPECT_EQ(Contents(L"\\\\?\\" + target), SavedBytes(text));
}

TEST_F(SavingAColumn, AFailureLeavesNoFileBehindAndTheBoxSaysWhy) {
    const testing::FixtureTree tree;
    tree.build({"plain.txt"});
    const std::wstring folder = Wide(tree.root());
    Write(Wide(tree.path("plain.txt")), "kept");
    // A file stands where the path wants a folder.
    const std::wstring target = Wide(tree.path("plain.txt")) + L"\\column.txt";
    const column::ColumnText text = TextOfLines(L"a");
    // This direct save gives the outcome whose text the box is expected to show further down.
    const SaveOutcome outcome = SaveColumnText(text, target);
    EXPECT_FALSE(outcome.saved());
    EXPECT_EQ(Entries(folder), std::vector<std::wstring>{L"plain.txt"});
    EXPECT_EQ(Contents(Wide(tree.path("plain.txt"))), "kept");

    // The string is shared by the tests, so it is emptied first; otherwise text from an earlier
    // box could pass for this one.
    failureBoxText.clear();
    SendMessageW(form_->Memo1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"a"));
    answer_ = target;
    // Started before the save, because the save does not return until the box is closed.
    SetTimer(nullptr, 0, 50, ReadAndCloseFailureBox);
    save(form_->Memo1);
    // The box shows the reason, an empty line, and then the path.
    EXPECT_EQ(failureBoxText, SaveFailureText(outcome) + L"\n\n" + target);
}

TEST_F(SavingAColumn, SaysWhichKindOfFailureItWas) {
    const testing::FixtureTree tree;
    tree.build({"locked.txt"});
    const column::ColumnText text = TextOfLines(L"new");

    // A name no file may have: the temporary file is made, but never becomes the target.
    const std::wstring badName = Wide(tree.root()) + L"\\a?b.txt";
    EXPECT_EQ(SaveColumnText(text, badName).failure, SaveFailure::NameNotAllowed);

    // A read-only file is not replaced.
    const std::wstring locked = Wide(tree.path("locked.txt"));
    Write(locked, "old");
    // Made read-only only after its content is written, as opening it for writing would fail
    // afterwards.
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    const SaveOutcome outcome = SaveColumnText(text, locked);
    // Set back before the checks, so the file is not left read-only when the test ends.
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(outcome.failure, SaveFailure::ReadOnlyFile);
    EXPECT_EQ(Contents(locked), "old");
    EXPECT_EQ(Entries(Wide(tree.root())), std::vector<std::wstring>{L"locked.txt"});

    // Here the target is itself an existing folder, and in the next check it lies in a folder that
    // does not exist; the two are told apart.
    EXPECT_EQ(SaveColumnText(text, Wide(tree.root())).failure, SaveFailure::IsDirectory);
    EXPECT_EQ(SaveColumnText(text, Wide(tree.path("missing/new.txt"))).failure,
              SaveFailure::FolderMissing);
}

// 2027-01-03 13:48:30 UTC as a file time, and the same moment as the system shows it locally.
constexpr ULONGLONG kFixedTime = 134'434'577'100'000'000;

// FileTimeToLocalFileTime uses the offset from UTC in force now, not that of the date converted,
// so a conversion by the date's own rules could give another hour. The text takes 19 characters
// and a null.
std::string LocalFixedTime() {
    const FILETIME utc{static_cast<DWORD>(kFixedTime), static_cast<DWORD>(kFixedTime >> 32)};
    FILETIME local{};
    SYSTEMTIME shown{};
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, &shown);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", shown.wYear, shown.wMonth,
                  shown.wDay, shown.wHour, shown.wMinute, shown.wSecond);
    return text;
}

// The right to write attributes is enough to set times. The two nulls leave the creation and
// access times alone, so only the modification time changes. It has to run after the content is
// written, since writing sets that time anew.
void SetFixedTime(const std::wstring& path) {
    const HANDLE file =
        CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const FILETIME time{static_cast<DWORD>(kFixedTime), static_cast<DWORD>(kFixedTime >> 32)};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

TEST_F(SavingAColumn, CtrlShiftSSavesAllColumnsWithTheFactsOfEachPath) {
    const testing::FixtureTree tree;
    tree.build({"a.txt", "b,c.txt", "out/"});
    // Five bytes give this file the size 5 in the table, while the other one stays at 0.
    Write(Wide(tree.path("a.txt")), "12345");
    SetFixedTime(Wide(tree.path("a.txt")));
    SetFixedTime(Wide(tree.path("b,c.txt")));
    form_->chooseDirectory(Wide(tree.root()));
    // BM_SETCHECK does not notify the form, which learns of the boxes only by asking for their
    // state, so they are set before Button4 is clicked.
    SendMessageW(form_->CheckBox_shuziqianzhui, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(form_->CheckBox_xiangduilujing, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(form_->Button4, BM_CLICK, 0, 0);
    const std::wstring target = Wide(tree.path("out")) + L"\\list.csv";
    answer_ = target;
    // Pressed in the third column, yet the file must hold all three, and the dialog is asked once.
    PressKey(window_, form_->Memo3, 'S', true, true);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].suggestedName, L"文件列表.csv");
    EXPECT_EQ(requests_[0].suffix, L"csv");
    const std::string time = LocalFixedTime();
    // Unlike a single column's text, the table starts with a BOM. A field containing a comma is
    // quoted, so "2.b,c.txt" stays one field, while the size and time stand bare. The folder "out"
    // gets no row.
    EXPECT_EQ(Contents(target),
              "\xEF\xBB\xBF文件名,文件路径,文件名=文件路径,大小,修改时间\r\n"
              "1.a.txt,1.a.txt,a=a.txt,5," +
                  time + "\r\n\"2.b,c.txt\",\"2.b,c.txt\",\"b,c=b,c.txt\",0," + time + "\r\n");

    // A save that fails leaves the old file as it was.
    Write(target, "old");
    // The answer still names this file, so the second save meets a read-only target.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    failureBoxText.clear();
    SetTimer(nullptr, 0, 50, ReadAndCloseFailureBox);
    // Pressed in another column this time; the failure is told of in the same kind of box.
    PressKey(window_, form_->Memo1, 'S', true, true);
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(failureBoxText, L"这个文件是只读的，文件没有保存。\n\n" + target);
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Entries(Wide(tree.path("out"))), std::vector<std::wstring>{L"list.csv"});
}

}  // namespace
}  // namespace kobrana::win32
