/*
 * Builds the control lists of three dialogs as plain data, in dialog units. Each builder starts
 * with its editable fields, then passes the list to addFrame, addFacts and addButtons, which add
 * the parts that the dialogs share, and moves it into the finished resource. The positions are
 * fixed numbers that depend on each other, so moving a row also means adjusting the frame height,
 * the line, the buttons and the dialog height. metadataDialogResources hands out all three.
 */
#include "foundation/dialogs/DialogResource.h"

// The track, mix and case metadata dialogs: a group box framing the editable fields, an etched line
// above the read-only facts (each a right-aligned label and a value that reads "-" until the dialog
// fills it in), and the row of Previous, Next, OK and Cancel at the bottom.
namespace
{
using K = ControlKind;
namespace CS = ControlStyle;
using Controls = std::vector<DialogControlResource>;

constexpr unsigned singleLine = CS::autoHorizontalScroll;
constexpr unsigned multiLine = CS::multiLine | CS::autoHorizontalScroll;

// One row of the read-only part. Label and value have separate ids, so a dialog can replace the
// value through setItemText(valueId, ...) and leave the label alone.
struct Fact
{
    int labelId;
    const char* label;
    DialogUnitRectangle labelBounds;
    int valueId;
    DialogUnitRectangle valueBounds;
};

// Appends two controls for each fact, the label directly before its value, in the order given: the
// nine facts of the track dialog add eighteen controls.
void addFacts(Controls& controls, std::initializer_list<Fact> facts)
{
    for (const auto& fact : facts)
    {
        controls.push_back({K::staticText, fact.labelId, fact.label, fact.labelBounds, CS::rightAligned});
        controls.push_back({K::staticText, fact.valueId, "-", fact.valueBounds});
    }
}

// The group box around everything above the buttons, and the line between the fields and the facts.
void addFrame(Controls& controls, int groupHeight, int lineY)
{
    // Inserted at the front, so the group box precedes the fields it surrounds although they are
    // already in the list. It spans x 7 to 320, which leaves a margin of 7 in a dialog 327 wide.
    controls.insert(controls.begin(), {K::groupBox, unnamedControlId, "", {7, 7, 313, groupHeight}});
    controls.push_back({K::etchedLine, unnamedControlId, "", {16, lineY, 296, 1}});
}

// okX is the left edge of OK. Cancel stays at 270 and ends at 320, flush with the group box; OK at
// 216 leaves a gap of 4 before it, OK at 213 a gap of 7.
void addButtons(Controls& controls, int y, int okX)
{
    controls.push_back({K::pushButton, 1044, "Previous", {7, y, 50, 14}});
    controls.push_back({K::pushButton, 1046, "Next", {65, y, 50, 14}});
    // Ids 1 and 2 lie in the range that NativeDialog::controlNotified ends the dialog for when
    // commandReceived returns false. Previous and Next lie outside it, so a click on them reaches
    // commandReceived but does not close the dialog by itself.
    controls.push_back({K::pushButton, 1, "OK", {okX, y, 50, 14}, CS::defaultButton});
    controls.push_back({K::pushButton, 2, "Cancel", {270, y, 50, 14}});
}

DialogResource trackMetadataDialog()
{
    // Each label comes just before its field and sits above it, except the two "of" texts, which
    // stand between a number and its total. The Genre box's height of 96 reaches across the rows
    // below, so it is no guide to the row spacing.
    Controls controls{
        {K::staticText, 1031, "Title", {17, 16, 44, 10}},
        {K::edit, 1029, "", {16, 26, 145, 14}, singleLine},
        {K::staticText, 1032, "Artist", {171, 16, 18, 8}},
        {K::edit, 1002, "", {170, 26, 142, 14}, singleLine},
        {K::staticText, 1030, "Album", {18, 41, 143, 8}},
        {K::edit, 1003, "", {16, 50, 145, 14}, singleLine},
        {K::staticText, 1038, "Label", {172, 41, 140, 8}},
        {K::edit, 1009, "", {170, 50, 142, 14}, singleLine},
        {K::staticText, 1033, "Genre", {17, 66, 144, 8}},
        {K::editableComboBox, 1047, "", {16, 75, 145, 96}},
        {K::staticText, 1034, "Year", {172, 64, 16, 8}},
        {K::edit, 1005, "", {170, 74, 65, 14}, singleLine},
        {K::staticText, 1036, "Rating", {245, 64, 44, 10}},
        {K::edit, 1007, "", {244, 74, 68, 14}, singleLine},
        {K::staticText, 1042, "BPM", {18, 89, 14, 8}},
        {K::edit, 1015, "", {16, 98, 67, 14}, singleLine},
        {K::staticText, 1037, "Key", {93, 89, 13, 8}},
        {K::edit, 1008, "", {91, 98, 70, 14}, singleLine},
        {K::staticText, 1035, "Track number", {172, 89, 57, 8}},
        {K::edit, 1006, "", {170, 98, 25, 14}, singleLine},
        {K::staticText, 1062, "of", {198, 100, 11, 8}, CS::centred},
        {K::edit, 1013, "", {212, 98, 24, 14}, singleLine},
        {K::staticText, 1048, "Disc number", {245, 89, 57, 8}},
        {K::edit, 1073, "", {244, 98, 25, 14}, singleLine},
        {K::staticText, 1063, "of", {272, 100, 11, 8}, CS::centred},
        {K::edit, 1016, "", {286, 98, 26, 14}, singleLine},
        {K::staticText, 1041, "Producer", {17, 113, 64, 8}},
        {K::edit, 1012, "", {16, 123, 146, 14}, singleLine},
        {K::staticText, 1045, "Remixer", {173, 113, 64, 8}},
        {K::edit, 1014, "", {170, 123, 142, 14}, singleLine},
        {K::staticText, 1040, "Comments", {18, 140, 44, 10}},
        {K::edit, 1011, "", {16, 150, 296, 36}, multiLine},
    };
    // The frame runs from y 7 to 264, just above the buttons at 270. The line at 192 falls between
    // the Comments field, which ends at 186, and the first facts at 199.
    addFrame(controls, 257, 192);
    // Two columns of facts. The labels start at different x but end at the same one, 26 + 35 = 11
    // + 50 = 61 on the left and 170 + 46 = 216 on the right, so their right-aligned texts line up.
    // Location has a row of its own, with a value wide enough for both columns and 18 high.
    addFacts(controls, {{1051, "Time:", {26, 199, 35, 8}, 1054, {64, 199, 87, 8}},
                        {1070, "Format:", {170, 199, 46, 8}, 1058, {218, 199, 87, 8}},
                        {1052, "File Size:", {26, 206, 35, 8}, 1056, {64, 206, 87, 8}},
                        {1071, "Bit rate:", {170, 207, 46, 8}, 1059, {218, 207, 87, 8}},
                        {1064, "Date added:", {11, 214, 50, 8}, 1065, {64, 215, 87, 8}},
                        {1072, "Sample rate:", {170, 215, 46, 8}, 1061, {218, 215, 87, 8}},
                        {1053, "Date modified", {11, 222, 50, 8}, 1057, {63, 222, 87, 8}},
                        {1043, "Times Played:", {170, 223, 46, 8}, 1055, {218, 223, 87, 8}},
                        {1060, "Location:", {26, 241, 35, 8}, 1066, {64, 241, 247, 18}}});
    addButtons(controls, 270, 216);
    return {"IDD_TRACK_METADATA_DIALOG", 327, 288, DialogStyle::systemMenu | DialogStyle::threeDimensional,
            std::move(controls)};
}

// The mix and case dialogs: the same fields; the facts beside the sleeve picture (mix) or at the left
// (case, which has no picture).
DialogResource mixOrCaseDialog(const char* name, int height, int groupHeight, int buttonsY, bool mix)
{
    // These fields carry the same ids as their counterparts in the track dialog, for example 1029
    // for Title and 1011 for Comments, so code that reads or fills them by id can serve both.
    Controls controls{
        {K::staticText, 1031, "Title", {17, 16, 44, 10}},
        {K::edit, 1029, "", {16, 26, 296, 14}, singleLine},
        {K::staticText, 1033, "Genre", {16, 42, 64, 8}},
        {K::editableComboBox, 1047, "", {16, 52, 145, 96}},
        {K::staticText, 1034, "Year", {172, 42, 16, 8}},
        {K::edit, 1005, "", {170, 52, 68, 14}, singleLine},
        {K::staticText, 1036, "Rating", {248, 42, 44, 10}},
        {K::edit, 1007, "", {248, 52, 64, 14}, singleLine},
        {K::staticText, 1041, "Producer", {16, 67, 64, 8}},
        {K::edit, 1012, "", {16, 78, 146, 14}, singleLine},
        {K::staticText, 1045, "Remixer", {172, 67, 64, 8}},
        {K::edit, 1014, "", {170, 78, 142, 14}, singleLine},
        {K::staticText, 1040, "Comments", {18, 95, 44, 10}},
        {K::edit, 1011, "", {16, 105, 296, 36}, multiLine},
    };
    addFrame(controls, groupHeight, 146);
    // The case dialog has no control 1050, and a window ignores operations on an id it lacks.
    if (mix)
        controls.push_back({K::picture, 1050, "", {16, 152, 16, 14}});
    // Both columns move by 143 for the mix, which keeps the space on the left free for the
    // picture. The gap between label and value stays 7 in both layouts: 151 + 67 = 218 against
    // 225, and 8 + 67 = 75 against 82.
    const int labelX = mix ? 151 : 8, valueX = mix ? 225 : 82;
    // Ids 1052 and 1056 hold the creation date here but the file size in the track dialog, so code
    // that fills the facts by id must know which dialog it has.
    addFacts(controls, {{1051, "Time:", {labelX, 151, 67, 8}, 1054, {valueX, 151, 87, 8}},
                        {1043, "Times Played:", {labelX, 160, 67, 8}, 1055, {valueX, 160, 87, 8}},
                        {1052, "Date created:", {labelX, 169, 67, 8}, 1056, {valueX, 169, 87, 8}},
                        {1053, "Date modified:", {labelX, 179, 67, 8}, 1057, {valueX, 179, 87, 8}}});
    addButtons(controls, buttonsY, 213);
    return {name, 327, height, DialogStyle::systemMenu | DialogStyle::threeDimensional, std::move(controls)};
}
} // namespace

std::vector<DialogResource> metadataDialogResources()
{
    // The three heights of each call belong together. For the mix the frame ends at 7 + 248 = 255,
    // the buttons take 262 to 276 and the dialog ends at 283; for the case the same edges are 198,
    // 204 to 218, and 222.
    return {trackMetadataDialog(), mixOrCaseDialog("IDD_MIX_METADATA_DIALOG", 283, 248, 262, true),
            mixOrCaseDialog("IDD_CASE_METADATA_DIALOG", 222, 191, 204, false)};
}
