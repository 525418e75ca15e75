// The MIME types file: loading, searching, editing and saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "confmime.h"
#include "gwtest.h"

namespace {

// Checks the process-wide MIME type table against small settings files written into a temporary
// home. A test hands its text to load(), which stores it as conf/mime.types and has the library
// parse it, then looks at the result by extension, by index, as a listing or as a saved file.
// Because the table is global, it is freed after each test before the home is taken down, so no
// entry reaches the next test.
class GwMime : public gwtest::Home {
protected:
    void TearDown() override {
        confMimeTypeFree();
        Home::TearDown();
    }
    int load(const std::string& text) {
        dir_.write("conf/mime.types", text);
        return confMimeTypeLoad(home().c_str(), "mime.types", nullptr);
    }
};

TEST_F(GwMime, LoadsTypesAndFindsThemByExtension) {
    // Keys, types and extensions are folded to lower case while loading, and spaces or a tab may
    // separate the fields. Comment and blank lines add no entry, hence the count of 2.
    ASSERT_EQ(load("# comment\n\nTYPE=Text/HTML EXTS=HTM,Html\n  type=image/gif\texts=gif\n"), 0);
    EXPECT_EQ(gConfMimeTypeNb, 2);
    EXPECT_STREQ(confMimeTypeSearch("htm"), "text/html");
    EXPECT_STREQ(confMimeTypeSearch("html"), "text/html");
    EXPECT_STREQ(confMimeTypeSearch("gif"), "image/gif");
    // The search itself does not fold case, so a caller has to pass the extension in lower case.
    EXPECT_EQ(confMimeTypeSearch("GIF"), nullptr);
    EXPECT_EQ(confMimeTypeSearch("png"), nullptr);
}

TEST_F(GwMime, FaultyLinesFailTheWholeLoad) {
    // One line has a word too many, the other lacks its extensions. Both follow a good line, so
    // the zero count shows that a failed load keeps nothing, not even what was parsed before the
    // error.
    for (const char* bad : {"type=a/b exts=x third\n", "type=a/b\n"}) {
        EXPECT_EQ(load(std::string("type=text/plain exts=txt\n") + bad), -1) << bad;
        EXPECT_EQ(gConfMimeTypeNb, 0);
        EXPECT_EQ(confMimeTypeSearch("txt"), nullptr);
    }
    EXPECT_NE(log().find("Error in file 'mime.types' line 2 : invalid syntax"), std::string::npos);
    std::string many;
    // One entry more than the 512 that a table can hold.
    for (int i = 0; i < 513; ++i) many += "type=t/x" + std::to_string(i) + " exts=e" + std::to_string(i) + "\n";
    EXPECT_EQ(load(many), -1);
    EXPECT_NE(log().find("Too many mime types"), std::string::npos);
    EXPECT_EQ(confMimeTypeLoad(nullptr, nullptr, nullptr), -1);
}

TEST_F(GwMime, AddRemoveAndSaveOverTheOldFile) {
    ASSERT_EQ(load("type=text/html exts=htm,html\ntype=text/plain exts=txt\ntype=text/css exts=css\n"), 0);
    // An addition is all or nothing: txt already belongs to text/plain, so zzz from the same list
    // is not registered either.
    EXPECT_EQ(confMimeAdd("text/other", "txt,zzz"), -3);
    EXPECT_EQ(confMimeTypeSearch("zzz"), nullptr);
    EXPECT_EQ(confMimeAdd(nullptr, "x"), -1);
    ASSERT_EQ(confMimeAdd("image/png", "png,apng"), 0);
    EXPECT_STREQ(confMimeTypeSearch("png"), "image/png");
    EXPECT_STREQ(confMimeTypeSearch("apng"), "image/png");
    // Index, type and extensions must agree before an entry is removed. Index 0 holds text/html,
    // so naming text/plain there is refused. After the real removal the later entries move down
    // one place, and text/plain goes from index 1 to 0.
    EXPECT_EQ(confMimeRem(0, "text/plain", "htm,html"), -1);
    ASSERT_EQ(confMimeRem(0, "text/html", "htm,html"), 0);
    EXPECT_STREQ(gConfMimeType[0].type, "text/plain");
    EXPECT_STREQ(gConfMimeType[1].type, "text/css");
    ASSERT_EQ(confMimeTypeSave(home().c_str(), "mime.types"), 0);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "conf/mime.types.old"));
    EXPECT_EQ(zvtest::read_file(dir_.path() / "conf/mime.types"),
              "# MODRIKA MIME Information \"mime.types\" file\n\n"
              "type=text/plain                      exts=txt\n"
              "type=text/css                        exts=css\n"
              "type=image/png                       exts=png,apng\n");
    ASSERT_EQ(confMimeTypeLoad(home().c_str(), "mime.types", nullptr), 0);
    EXPECT_EQ(confMimeTypeSearch("htm"), nullptr);
    EXPECT_STREQ(confMimeTypeSearch("apng"), "image/png");
    EXPECT_EQ(confMimeTypeSave(home().c_str(), "absent.types"), -1);
}

TEST_F(GwMime, FullTablesRefuseAdditions) {
    std::string text;
    for (int i = 0; i < 512; ++i) text += "type=t/x" + std::to_string(i) + " exts=e" + std::to_string(i) + "\n";
    ASSERT_EQ(load(text), 0);
    EXPECT_EQ(confMimeAdd("t/more", "more"), -2);
    char* s = nullptr;
    size_t n = 0;
    FILE* f = open_memstream(&s, &n);
    confMimeTypeDisp(f, "Mime types", 0);
    // The stream has to be closed before s and n are read, and the buffer is then the test's to
    // free.
    fclose(f);
    std::string listing(s, n);
    free(s);
    EXPECT_EQ(listing.rfind("Mime types :\n   type=t/x0", 0), 0u);
    EXPECT_NE(listing.find("Mime types (sorted by extension) :\n   ext=e0              type=t/x0\n"), std::string::npos);
}

}  // namespace
