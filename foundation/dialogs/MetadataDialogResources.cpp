#include "foundation/dialogs/DialogResource.h"

// The track, mix and case metadata dialogs: a group box framing the editable fields, an etched line
// above the read-only facts, and the row of Previous, Next, OK and Cancel at the bottom. The fields
// lie in two columns of 16 dialog units a row inside the group box.
namespace
{
using K = ControlKind;
namespace CS = ControlStyle;
using Controls = std::vector<DialogControlResource>;

constexpr int leftLabelX = 14, leftFieldX = 64, rightLabelX = 164, rightFieldX = 218;
constexpr int fullFieldWidth = 249, leftFieldWidth = 92, rightFieldWidth = 95;
constexpr int buttonRowFromBottom = 21;

int rowY(int row)
{
    return 18 + 16 * row;
}

void addField(Controls& controls, K kind, int labelId, const char* label, int fieldId, int row, bool right,
              int width)
{
    const int y = rowY(row);
    controls.push_back({K::staticText, labelId, label, {right ? rightLabelX : leftLabelX, y + 2, 48, 8}});
    controls.push_back({kind, fieldId, "", {right ? rightFieldX : leftFieldX, y, width, kind == K::edit ? 12 : 80},
                        kind == K::edit ? unsigned(CS::autoHorizontalScroll) : unsigned(CS::plain)});
}

void addFullField(Controls& controls, int labelId, const char* label, int fieldId, int row)
{
    addField(controls, K::edit, labelId, label, fieldId, row, false, fullFieldWidth);
}

void addHalfField(Controls& controls, int labelId, const char* label, int fieldId, int row, bool right)
{
    addField(controls, K::edit, labelId, label, fieldId, row, right, right ? rightFieldWidth : leftFieldWidth);
}

// "number" [edit] "of" [edit], for the track and disc numbers.
void addNumberOfField(Controls& controls, int labelId, const char* label, int numberId, int ofId, int totalId,
                      int row, bool right)
{
    const int y = rowY(row), x = right ? rightFieldX : leftFieldX;
    controls.push_back({K::staticText, labelId, label, {right ? rightLabelX : leftLabelX, y + 2, 48, 8}});
    controls.push_back({K::edit, numberId, "", {x, y, 36, 12}, CS::autoHorizontalScroll});
    controls.push_back({K::staticText, ofId, "of", {x + 40, y + 2, 10, 8}});
    controls.push_back({K::edit, totalId, "", {x + 52, y, 40, 12}, CS::autoHorizontalScroll});
}

void addComments(Controls& controls, int row, int height)
{
    const int y = rowY(row);
    controls.push_back({K::staticText, 1040, "Comments", {leftLabelX, y + 2, 48, 8}});
    controls.push_back({K::edit, 1011, "", {leftFieldX, y, fullFieldWidth, height},
                        CS::multiLine | CS::autoHorizontalScroll});
}

void addFrame(Controls& controls, int groupBottom)
{
    controls.insert(controls.begin(), {K::groupBox, unnamedControlId, "", {7, 7, 313, groupBottom - 7}});
    controls.push_back({K::etchedLine, unnamedControlId, "", {7, groupBottom + 5, 313, 1}});
}

// A fact: its right-aligned label and its value, "-" until the dialog fills it in.
void addFact(Controls& controls, int labelId, const char* label, int valueId, int x, int y, int valueWidth,
             int valueHeight = 8)
{
    controls.push_back({K::staticText, labelId, label, {x, y, 60, 8}, CS::rightAligned});
    controls.push_back({K::staticText, valueId, "-", {x + 63, y, valueWidth, valueHeight}});
}

void addButtons(Controls& controls, int y)
{
    controls.push_back({K::pushButton, 1044, "Previous", {7, y, 50, 14}});
    controls.push_back({K::pushButton, 1046, "Next", {61, y, 50, 14}});
    controls.push_back({K::pushButton, 1, "OK", {216, y, 50, 14}, CS::defaultButton});
    controls.push_back({K::pushButton, 2, "Cancel", {270, y, 50, 14}});
}

// Title, Genre, Year, Rating, Producer, Remixer and Comments, as the mix and case dialogs have them.
void addMixFields(Controls& controls, int commentsHeight)
{
    addFullField(controls, 1031, "Title", 1029, 0);
    addField(controls, K::editableComboBox, 1033, "Genre", 1047, 1, false, leftFieldWidth);
    addHalfField(controls, 1034, "Year", 1005, 1, true);
    addHalfField(controls, 1036, "Rating", 1007, 2, false);
    addHalfField(controls, 1041, "Producer", 1012, 2, true);
    addHalfField(controls, 1045, "Remixer", 1014, 3, false);
    addComments(controls, 4, commentsHeight);
}

DialogResource trackMetadataDialog()
{
    Controls controls;
    addFullField(controls, 1031, "Title", 1029, 0);
    addFullField(controls, 1032, "Artist", 1002, 1);
    addFullField(controls, 1030, "Album", 1003, 2);
    addFullField(controls, 1038, "Label", 1009, 3);
    addField(controls, K::editableComboBox, 1033, "Genre", 1047, 4, false, leftFieldWidth);
    addHalfField(controls, 1034, "Year", 1005, 4, true);
    addHalfField(controls, 1036, "Rating", 1007, 5, false);
    addHalfField(controls, 1042, "BPM", 1015, 5, true);
    addHalfField(controls, 1037, "Key", 1008, 6, false);
    addHalfField(controls, 1041, "Producer", 1012, 6, true);
    addNumberOfField(controls, 1035, "Track number", 1006, 1062, 1013, 7, false);
    addNumberOfField(controls, 1048, "Disc number", 1073, 1063, 1016, 7, true);
    addHalfField(controls, 1045, "Remixer", 1014, 8, false);
    addComments(controls, 9, 26);
    addFrame(controls, 192);

    constexpr int left = 7, right = 170, factsY = 203;
    addFact(controls, 1051, "Time:", 1054, left, factsY, 95);
    addFact(controls, 1070, "Format:", 1058, right, factsY, 87);
    addFact(controls, 1052, "File Size:", 1056, left, factsY + 11, 95);
    addFact(controls, 1071, "Bit rate:", 1059, right, factsY + 11, 87);
    addFact(controls, 1064, "Date added:", 1065, left, factsY + 22, 95);
    addFact(controls, 1072, "Sample rate:", 1061, right, factsY + 22, 87);
    addFact(controls, 1053, "Date modified", 1057, left, factsY + 33, 95);
    addFact(controls, 1043, "Times Played:", 1055, right, factsY + 33, 87);
    addFact(controls, 1060, "Location:", 1066, left, factsY + 44, 250, 16);
    addButtons(controls, 288 - buttonRowFromBottom);
    return {"IDD_TRACK_METADATA_DIALOG", 327, 288, DialogStyle::systemMenu | DialogStyle::threeDimensional,
            std::move(controls)};
}

// The mix and case dialogs: the same fields, the facts in two columns (mix, beside the sleeve picture)
// or in one at the left (case).
DialogResource mixOrCaseDialog(const char* name, int height, int commentsHeight, int groupBottom, bool mix)
{
    Controls controls;
    addMixFields(controls, commentsHeight);
    addFrame(controls, groupBottom);
    const int factsY = groupBottom + 12;
    const struct
    {
        int labelId;
        const char* label;
        int valueId;
    } facts[] = {{1051, "Time:", 1054}, {1043, "Times Played:", 1055}, {1052, "Date created:", 1056},
                 {1053, "Date modified:", 1057}};
    for (int i = 0; i < 4; ++i)
    {
        const int x = mix && i % 2 == 1 ? 150 : 7;
        const int y = factsY + 11 * (mix ? i / 2 : i);
        addFact(controls, facts[i].labelId, facts[i].label, facts[i].valueId, x, y, mix ? 75 : 120);
    }
    if (mix)
        controls.push_back({K::picture, 1050, "", {304, factsY, 16, 14}});
    addButtons(controls, height - buttonRowFromBottom);
    return {name, 327, height, DialogStyle::systemMenu | DialogStyle::threeDimensional, std::move(controls)};
}
} // namespace

std::vector<DialogResource> metadataDialogResources()
{
    return {trackMetadataDialog(), mixOrCaseDialog("IDD_MIX_METADATA_DIALOG", 283, 100, 190, true),
            mixOrCaseDialog("IDD_CASE_METADATA_DIALOG", 222, 40, 130, false)};
}
