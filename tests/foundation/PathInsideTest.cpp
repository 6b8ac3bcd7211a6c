/*
 * Checks the test for whether a path lies below a folder, and the path folding it relies on. The
 * result comes from the text of the paths.
 */
#include "foundation/files/PathInside.h"

#include <gtest/gtest.h>

// A shared prefix is not enough: MusicOther is outside Music. The folder itself is also outside,
// and a trailing slash on it changes nothing.
TEST(PathInside, OnlyPathsStrictlyBelowTheFolderAfterFoldingDotsAreInside)
{
    struct Case
    {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"/v/.Vantrelle/Music/1/a.mp3", "/v/.Vantrelle/Music/", true},
        {"/v/.Vantrelle/Music/1/a.mp3", "/v/.Vantrelle/Music", true},
        {"/v/.Vantrelle/Music//1/./a.mp3", "/v/.Vantrelle/Music/", true},
        {"/v/.Vantrelle/Music/../../outside.mp3", "/v/.Vantrelle/Music/", false},
        {"/v/.Vantrelle/Music/1/../../Music/a.mp3", "/v/.Vantrelle/Music/", true},
        {"/v/.Vantrelle/Music/", "/v/.Vantrelle/Music/", false},
        {"/v/.Vantrelle/MusicOther/a.mp3", "/v/.Vantrelle/Music", false},
        {"/v/.Vantrelle/a.mp3", "/v/.Vantrelle/Music/../", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isInside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
    EXPECT_EQ(lexicallyNormalPath("/a/b/../c//d/./e.mp3"), "/a/c/d/e.mp3");
}
