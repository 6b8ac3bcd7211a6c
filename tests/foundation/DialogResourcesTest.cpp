// Every dialog resource against its published table: ids, kinds, texts, the named styles and sizes.
#include "foundation/dialogs/DialogResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace
{
using K = ControlKind;
namespace CS = ControlStyle;
namespace DS = DialogStyle;

// One control as the table lists it. The style comes last with a default, so rows for plain
// controls can leave it out.
struct Expected
{
    K kind;
    int id;
    std::string text;
    unsigned style = CS::plain; // only the styles the table names: default, disabled, hidden, password
};

// One dialog of the table. Its style is compared in full, unlike those of its controls.
struct ExpectedDialog
{
    std::string name;
    int width, height;
    unsigned style;
    std::vector<Expected> controls;
};

// The resources may carry further style bits, which are masked away before comparing. An expected
// row must not use a style outside this mask: it would be dropped from the resource's side alone
// and the rows could not match.
constexpr unsigned checkedStyles = CS::defaultButton | CS::disabled | CS::hidden | CS::password;

using Row = std::tuple<int, K, std::string, unsigned>;

// A multiset ignores the order in which controls are listed but still counts repeats, so a control
// present twice does not pass for one.
std::multiset<Row> rows(const std::vector<Expected>& controls)
{
    std::multiset<Row> result;
    for (const auto& c : controls)
        result.insert({c.id, c.kind, c.text, c.style});
    return result;
}

// Same form for the real resource, so that both sides compare with a plain == and a mismatch
// prints both sets.
std::multiset<Row> rows(const DialogResource& resource)
{
    std::multiset<Row> result;
    for (const auto& c : resource.controls)
        result.insert({c.id, c.kind, c.text, c.style & checkedStyles});
    return result;
}

// Turns each triple of label id, text and field id into two rows: {1031, "Title", 1029} gives a
// static text 1031 "Title" and an empty edit field 1029. The field kind holds for the whole call,
// which is why the Genre combo box has a call of its own.
std::vector<Expected> labelled(std::initializer_list<std::tuple<int, const char*, int>> pairs, K field = K::edit)
{
    std::vector<Expected> result;
    for (const auto& [labelId, text, fieldId] : pairs)
    {
        result.push_back({K::staticText, labelId, text});
        result.push_back({field, fieldId, ""});
    }
    return result;
}

// Like labelled, but the value is a static text too, and it holds "-" until filled: {1051,
// "Time:", 1054} gives the texts 1051 "Time:" and 1054 "-".
std::vector<Expected> facts(std::initializer_list<std::tuple<int, const char*, int>> pairs)
{
    std::vector<Expected> result;
    for (const auto& [labelId, text, valueId] : pairs)
    {
        result.push_back({K::staticText, labelId, text});
        result.push_back({K::staticText, valueId, "-"});
    }
    return result;
}

// The left side is taken by value, so joining lists leaves the shared constants below unchanged.
std::vector<Expected> operator+(std::vector<Expected> a, const std::vector<Expected>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The six controls that the track, mix and case dialogs have in common. The group box and the line
// both have id -1, so the id alone does not tell them apart; the kind in the row does.
const std::vector<Expected> metadataFrame{{K::groupBox, -1, ""},         {K::etchedLine, -1, ""},
                                          {K::pushButton, 1044, "Previous"}, {K::pushButton, 1046, "Next"},
                                          {K::pushButton, 1, "OK", CS::defaultButton}, {K::pushButton, 2, "Cancel"}};

// Fourteen rows, shared by the mix and case dialogs: six labelled edit fields and the Genre combo
// box with its label.
const std::vector<Expected> mixFields =
    labelled({{1031, "Title", 1029}, {1034, "Year", 1005}, {1036, "Rating", 1007}, {1041, "Producer", 1012},
              {1045, "Remixer", 1014}, {1040, "Comments", 1011}})
    + labelled({{1033, "Genre", 1047}}, K::editableComboBox);

// Ids have a meaning within one dialog only: 1052 and 1056 are the creation date here but the file
// size in the track dialog. Texts differ as well, "Date modified:" having a colon here and none
// there, so the two lists cannot be merged.
const std::vector<Expected> mixFacts =
    facts({{1051, "Time:", 1054}, {1043, "Times Played:", 1055}, {1052, "Date created:", 1056},
           {1053, "Date modified:", 1057}});

// Eleven dialogs. The lists are joined from the pieces above where dialogs share controls: the
// case dialog comes to 6 + 14 + 8 = 28 rows, and the mix dialog has the same 28 plus a picture. A
// control added to a shared piece is therefore expected in each dialog that uses it.
std::vector<ExpectedDialog> publishedTables()
{
    return {
        {"IDD_ABOUT_DIALOG", 339, 217, DS::systemMenu,
         {{K::pushButton, 1, "OK", CS::defaultButton}, {K::richEdit, 1014, ""}, {K::staticText, 1012, ""}}},
        {"IDD_SIGN_IN_DIALOG", 294, 79, DS::systemMenu,
         {{K::staticText, 1015, "User"}, {K::edit, 1018, ""}, {K::staticText, 1016, "Password"},
          {K::edit, 1019, "", CS::password}, {K::checkBox, 1017, "Remember me"},
          {K::pushButton, 1028, "Create an Account"}, {K::pushButton, 1029, "Forgot Password?"},
          {K::pushButton, 1, "Login", CS::defaultButton}, {K::pushButton, 2, "Cancel"}}},
        {"IDD_PREFERENCES_DIALOG", 290, 155, DS::systemMenu | DS::centred,
         {{K::checkBox, 100, "Auto Scroll"}, {K::checkBox, 101, "Run Track Analysis"},
          {K::checkBox, 102, "Normalize Audio"}, {K::checkBox, 103, "Vinyl mode"},
          {K::checkBox, 104, "Pioneer MEP-7000 compatibility"}, {K::checkBox, 105, "Show Unavailable Tracks"},
          {K::checkBox, 107, "Show Preview Markers"}, {K::checkBox, 106, "Look for iTunes Library at Startup"},
          {K::staticText, 1011, "Language"}, {K::dropDownList, 1010, ""}, {K::staticText, 1012, "iTunes"},
          {K::dropDownList, 1013, ""}, {K::pushButton, 1, "Save", CS::defaultButton},
          {K::pushButton, 2, "Cancel"}}},
        {"IDD_PROGRESS_DIALOG", 259, 92, 0,
         {{K::staticText, 1077, "Static"}, {K::progressBar, 1075, ""}, {K::pushButton, 2, "Cancel"}}},
        {"IDD_SAVE_AS_DIALOG", 225, 62, DS::systemMenu | DS::centred,
         {{K::staticText, 1000, "Static"}, {K::edit, 1001, ""},
          {K::pushButton, 1, "OK", CS::defaultButton | CS::disabled}, {K::pushButton, 2, "Cancel"}}},
        {"IDD_FILE_DELETE_DIALOG", 275, 94, DS::systemMenu,
         {{K::staticText, 1079, "Message field"}, {K::checkBox, 1080, "move to trash"},
          {K::pushButton, 1, "OK", CS::defaultButton}, {K::pushButton, 2, "Cancel"}}},
        {"IDD_FILE_MISSING_DIALOG", 275, 122, DS::systemMenu,
         {{K::staticText, 1081, "Message field"}, {K::checkBox, 1082, "auto relocate"},
          {K::pushButton, 1, "OK", CS::defaultButton}, {K::pushButton, 2, "Cancel"},
          {K::pushButton, 1083, "Skip", CS::defaultButton}}},
        {"IDD_ITUNES_IMPORT_DIALOG", 217, 142, DS::systemMenu | DS::centred,
         {{K::staticText, 10, "Message label"}, {K::checkBox, 100, "Import Tracks"},
          {K::checkBox, 101, "Import Playlists"}, {K::checkBox, 102, "Sync internal tracks", CS::hidden},
          {K::checkBox, 103, "Don't Ask Me Again"}, {K::pushButton, 1, "Yes", CS::defaultButton},
          {K::pushButton, 2, "No"}}},
        {"IDD_TRACK_METADATA_DIALOG", 327, 288, DS::systemMenu | DS::threeDimensional,
         metadataFrame
             + labelled({{1031, "Title", 1029}, {1032, "Artist", 1002}, {1030, "Album", 1003}, {1038, "Label", 1009},
                         {1034, "Year", 1005}, {1036, "Rating", 1007}, {1042, "BPM", 1015}, {1037, "Key", 1008},
                         {1035, "Track number", 1006}, {1062, "of", 1013}, {1048, "Disc number", 1073},
                         {1063, "of", 1016}, {1041, "Producer", 1012}, {1045, "Remixer", 1014},
                         {1040, "Comments", 1011}})
             + labelled({{1033, "Genre", 1047}}, K::editableComboBox)
             + facts({{1051, "Time:", 1054}, {1070, "Format:", 1058}, {1052, "File Size:", 1056},
                      {1071, "Bit rate:", 1059}, {1064, "Date added:", 1065}, {1072, "Sample rate:", 1061},
                      {1053, "Date modified", 1057}, {1043, "Times Played:", 1055}, {1060, "Location:", 1066}})},
        {"IDD_MIX_METADATA_DIALOG", 327, 283, DS::systemMenu | DS::threeDimensional,
         metadataFrame + mixFields + mixFacts + std::vector<Expected>{{K::picture, 1050, ""}}},
        {"IDD_CASE_METADATA_DIALOG", 327, 222, DS::systemMenu | DS::threeDimensional,
         metadataFrame + mixFields + mixFacts},
    };
}
} // namespace

TEST(DialogResources, EveryResourceHasExactlyThePublishedControls)
{
    const auto expected = publishedTables();
    // The names in the table are distinct, so an equal count together with finding each name below
    // rules out a resource that the table lacks.
    ASSERT_EQ(dialogResources().size(), expected.size());
    for (const auto& dialog : expected)
    {
        SCOPED_TRACE(dialog.name);
        const auto* resource = findDialogResource(dialog.name);
        // Fatal, because the lines below dereference the pointer.
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->width, dialog.width);
        EXPECT_EQ(resource->height, dialog.height);
        EXPECT_EQ(resource->style, dialog.style);
        // Picks the overload for the resource on one side and for the table on the other.
        EXPECT_EQ(rows(*resource), rows(dialog.controls));
    }
}

TEST(DialogResources, ControlsLieInsideTheirDialogAndNamedIdsAreUnique)
{
    for (const auto& resource : dialogResources())
    {
        SCOPED_TRACE(resource.name);
        // Started afresh for each dialog, since ids such as 1 and 2 recur from one dialog to the
        // next.
        std::set<int> ids;
        for (const auto& c : resource.controls)
        {
            const bool comboBox = c.kind == K::dropDownList || c.kind == K::editableComboBox;
            EXPECT_GE(c.bounds.x, 0) << c.id;
            EXPECT_GE(c.bounds.y, 0) << c.id;
            // For field 1001 of the save-as dialog the right edge is 7 + 211 = 218, within the
            // width of 225, and the bottom is 21 + 13 = 34, within 62.
            EXPECT_LE(c.bounds.x + c.bounds.width, resource.width) << c.id;
            if (!comboBox) // a drop-down's height includes its open list
            {
                EXPECT_LE(c.bounds.y + c.bounds.height, resource.height) << c.id;
            }
            // Controls without an id of their own share this value and may repeat it.
            if (c.id != unnamedControlId)
            {
                // insert reports false in second when the id is already in the set.
                EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " twice";
            }
        }
    }
}

TEST(DialogResources, PlacesAndSizesOfTheSaveAsAndSignInTables)
{
    // Looks up without checking for null, so the dialog and the id must exist; an unknown one
    // would crash the test instead of failing it.
    const auto bounds = [](const char* name, int id) {
        const auto& b = findDialogResource(name)->findControl(id)->bounds;
        return std::tuple{b.x, b.y, b.width, b.height};
    };
    EXPECT_EQ(bounds("IDD_SAVE_AS_DIALOG", 1000), std::tuple(7, 7, 211, 12));
    EXPECT_EQ(bounds("IDD_SAVE_AS_DIALOG", 1001), std::tuple(7, 21, 211, 13));
    // The buttons end the row with the same margin as the fields: 111 + 50 = 161, a gap of 7 up to
    // 168, and 168 + 50 = 218, which leaves 7 of the width of 225.
    EXPECT_EQ(bounds("IDD_SAVE_AS_DIALOG", 1), std::tuple(111, 41, 50, 14));
    EXPECT_EQ(bounds("IDD_SAVE_AS_DIALOG", 2), std::tuple(168, 41, 50, 14));
    EXPECT_EQ(bounds("IDD_SIGN_IN_DIALOG", 1019), std::tuple(147, 16, 140, 14));
    EXPECT_EQ(bounds("IDD_SIGN_IN_DIALOG", 1028), std::tuple(7, 58, 68, 14));
    EXPECT_EQ(bounds("IDD_SIGN_IN_DIALOG", 1), std::tuple(181, 58, 50, 14));
    // An unknown name is an ordinary result, not an error.
    EXPECT_EQ(findDialogResource("IDD_NO_SUCH_DIALOG"), nullptr);
    EXPECT_EQ(findDialogResource("idd_save_as_dialog"), nullptr) << "names match with their case";
}
