/*
 * Tests of the recent-fields list: add puts a path first, drops an earlier entry with the same
 * name and keeps at most eight, refusing empty names, control characters and paths over
 * kMaxRecentPathBytes; add and remove report whether the list changed. Name comparison follows the
 * platform, with an optional SameFile callback that can treat two names as one file. The list is
 * read from section "Recent", keys File1 to File8, of a settings store and written back as eight
 * entries, here through an in-memory MemoryStore.
 */
#include "core/files/recent_fields.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/memory_store.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Paths = std::vector<std::string>;

// "+name" adds /f/name, "-name" removes it; "+" followed by raw text adds
// that text as it is when it does not start with a letter or digit.
std::string pathOf(const std::string& name) {
    // A name starting with a letter or digit becomes "/f/name": "a" gives "/f/a". Anything else,
    // such as "/f/x\r", is taken as a whole path. An empty name tests the zero byte, which is no
    // letter or digit, and so stays empty.
    const unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    return std::isalnum(first) ? "/f/" + name : name;
}

Paths paths(std::initializer_list<const char*> names) {
    Paths p;
    for (const char* n : names) p.push_back(pathOf(n));
    return p;
}

}  // namespace

TEST(RecentFields, AddPutsFirstDropsTheSameNameAndKeepsEight) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        Paths expected;
        bool lastChanged;
    };
    // tooLong is kMaxRecentPathBytes + 1 bytes and is refused; longest is exactly
    // kMaxRecentPathBytes bytes and is kept, which pins the limit to the byte.
    const std::string tooLong = "/" + std::string(kMaxRecentPathBytes, 'x');
    const std::string longest = "/" + std::string(kMaxRecentPathBytes - 1, 'x');
    const Case cases[] = {
        {"one", {"+a"}, paths({"a"}), true},
        {"most recent first", {"+a", "+b", "+c"}, paths({"c", "b", "a"}), true},
        {"again moves to the top", {"+a", "+b", "+c", "+a"}, paths({"a", "c", "b"}), true},
        {"again at the top changes nothing", {"+a", "+b", "+b"}, paths({"b", "a"}), false},
        {"ninth drops the oldest",
         {"+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9"},
         paths({"9", "8", "7", "6", "5", "4", "3", "2"}),
         true},
        {"again in a full list drops nothing",
         {"+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+3"},
         paths({"3", "8", "7", "6", "5", "4", "2", "1"}),
         true},
        {"remove", {"+a", "+b", "+c", "-b"}, paths({"c", "a"}), true},
        {"remove what is not there", {"+a", "-b"}, paths({"a"}), false},
        {"remove the last one", {"+a", "-a"}, {}, true},
        {"empty name", {"+a", "+"}, paths({"a"}), false},
        {"line break", {"+a", "+/f/x\ny.fld"}, paths({"a"}), false},
        {"carriage return", {"+a", "+/f/x\r"}, paths({"a"}), false},
        {"tab", {"+a", "+/f/x\ty"}, paths({"a"}), false},
        {"delete character", {"+a", "+/f/x\x7f"}, paths({"a"}), false},
        {"too long", {"+a", "+" + tooLong}, paths({"a"}), false},
        {"longest kept", {"+a", "+" + longest}, {longest, "/f/a"}, true},
        {"UTF-8 kept", {"+/f/J\xc3\xbcrgen Nord.fld"}, {"/f/J\xc3\xbcrgen Nord.fld"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecentFields list;
        bool changed = false;
        for (const std::string& step : c.steps) {
            // The leading sign is cut off, so "+" alone adds an empty path.
            const std::string path = pathOf(step.substr(1));
            // changed keeps only the last step's result, which is what lastChanged is checked
            // against.
            changed = step[0] == '+' ? list.add(path) : list.remove(path);
        }
        EXPECT_EQ(list.paths(), c.expected);
        EXPECT_EQ(changed, c.lastChanged);
    }
}

TEST(RecentFields, NamesAreComparedAsTheSystemComparesThem) {
#ifdef _WIN32
    // Names differing only in letter case count as the same on Windows only.
    const bool caseBlind = true;
#else
    const bool caseBlind = false;
#endif
    EXPECT_TRUE(samePathName("/f/North.fld", "/f/North.fld"));
    EXPECT_EQ(samePathName("/f/North.fld", "/F/NORTH.FLD"), caseBlind);
    EXPECT_FALSE(samePathName("/f/North.fld", "/f/North.fld2"));

    // The file system may know better: another name of the same file goes.
    RecentFields list;
    list.add("/f/a.fld");
    list.add("/f/link-to-a.fld");
    list.add("/f/b.fld");
    // Before this add the list is link-to-a, then b, then a. Because the callback treats both
    // names as one file, adding a.fld drops both entries and puts a.fld first, and removing
    // link-to-a.fld takes a.fld away.
    const SameFile sameAsA = [](const std::string& x, const std::string& y) {
        auto isA = [](const std::string& p) { return p == "/f/a.fld" || p == "/f/link-to-a.fld"; };
        return x == y || (isA(x) && isA(y));
    };
    EXPECT_TRUE(list.add("/f/a.fld", sameAsA));
    EXPECT_EQ(list.paths(), (Paths{"/f/a.fld", "/f/b.fld"}));
    EXPECT_TRUE(list.remove("/f/link-to-a.fld", sameAsA));
    EXPECT_EQ(list.paths(), Paths{"/f/b.fld"});
}

TEST(RecentFields, Captions) {
    // The caption is the position plus one and the part of the path after its last slash; a path
    // without a slash is used whole.
    EXPECT_EQ(recentFieldCaption(0, "/home/ann/fields/North 40.fld"), "1 North 40.fld");
    EXPECT_EQ(recentFieldCaption(7, "/b.FLD"), "8 b.FLD");
    EXPECT_EQ(recentFieldCaption(2, "plain.fld"), "3 plain.fld");
}

// Whatever a hand-edited or damaged settings file holds, the list read from
// it has at most eight usable, different names.
TEST(RecentFields, ReadFromTheSettingsFileTakesOnlyUsableNames) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> stored;  // key, value of section "Recent"
        Paths expected;
    };
    const std::string tooLong = "/" + std::string(kMaxRecentPathBytes, 'y');
    const Case cases[] = {
        {"no section", {}, {}},
        {"in order", {{"File1", "/f/a"}, {"File2", "/f/b"}, {"File3", "/f/c"}}, {"/f/a", "/f/b", "/f/c"}},
        {"gaps close up", {{"File2", "/f/b"}, {"File7", "/f/g"}}, {"/f/b", "/f/g"}},
        {"keys beyond eight and before one",
         {{"File0", "/f/0"}, {"File1", "/f/a"}, {"File9", "/f/9"}, {"File10", "/f/10"}, {"file2", "/f/lower"}},
         {"/f/a"}},
        {"empty values", {{"File1", ""}, {"File2", "/f/b"}, {"File3", ""}}, {"/f/b"}},
        {"control characters",
         {{"File1", "/f/a\nb"}, {"File2", "/f/b"}, {"File3", "\r"}, {"File4", "/f/\x1b[2J"}, {"File5", "/f/\x7f"}},
         {"/f/b"}},
        {"too long", {{"File1", tooLong}, {"File2", "/f/b"}}, {"/f/b"}},
        {"the same name twice counts at its first place",
         {{"File1", "/f/a"}, {"File2", "/f/b"}, {"File3", "/f/a"}, {"File4", "/f/c"}},
         {"/f/a", "/f/b", "/f/c"}},
        {"all eight",
         {{"File1", "/1"},
          {"File2", "/2"},
          {"File3", "/3"},
          {"File4", "/4"},
          {"File5", "/5"},
          {"File6", "/6"},
          {"File7", "/7"},
          {"File8", "/8"}},
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStore store;
        for (const auto& [key, value] : c.stored) store.values[{"Recent", key}] = value;
        // The same key in another section must never be read as a recent field.
        store.values[{"Options", "File1"}] = "/f/other-section";
        EXPECT_EQ(readRecentFields(store).paths(), c.expected);
    }
}

TEST(RecentFields, WrittenAsEightKeysAndReadBack) {
    RecentFields list;
    list.add("/f/b.fld");
    // A name with blanks, a comma and a semicolon is written and read back unchanged.
    list.add("/f/a b, c; d.fld");
    const std::vector<SettingsEntry> entries = recentFieldsEntries(list);
    // The list always writes kMaxRecentFields entries, the slots past its end holding empty
    // values.
    ASSERT_EQ(entries.size(), kMaxRecentFields);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].section, "Recent");
        EXPECT_EQ(entries[i].key, "File" + std::to_string(i + 1));
    }
    EXPECT_EQ(entries[0].value, "/f/a b, c; d.fld");
    EXPECT_EQ(entries[1].value, "/f/b.fld");
    EXPECT_EQ(entries[2].value, "");

    MemoryStore store;
    // A longer list written before: the entries taken out leave the file.
    for (int i = 1; i <= 8; ++i) store.values[{"Recent", "File" + std::to_string(i)}] = "/old/" + std::to_string(i);
    ASSERT_TRUE(store.write(entries));
    EXPECT_EQ(readRecentFields(store), list);
}
