#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The program's dialog resources: each input dialog is a table of controls that the application frame
// builds into a modal window (app/native) and tests read without a display. Coordinates and sizes are
// dialog units of the dialog font ("MS Shell Dlg", 8 points).

enum class ControlKind
{
    staticText,
    edit,
    checkBox,
    pushButton,
    dropDownList,
    editableComboBox,
    progressBar,
    picture,
    richEdit, // read-only multi-line text of class "RichEdit20A"
    groupBox,
    etchedLine
};

// Style bits of a control; a control without any has the plain form of its kind.
namespace ControlStyle
{
enum : unsigned
{
    plain = 0,
    defaultButton = 1u << 0, // Return presses it
    disabled = 1u << 1,
    hidden = 1u << 2,
    password = 1u << 3,
    multiLine = 1u << 4,
    readOnly = 1u << 5,
    centred = 1u << 6,
    rightAligned = 1u << 7,
    autoHorizontalScroll = 1u << 8,
    flat = 1u << 9,
    scrollBarsKept = 1u << 10
};
}

// A control without an id of its own (group box, etched line, plain label) has this one.
constexpr int unnamedControlId = -1;

struct DialogUnitRectangle
{
    int x, y, width, height;
};

struct DialogControlResource
{
    ControlKind kind;
    int id;
    const char* text;
    DialogUnitRectangle bounds;
    unsigned style = ControlStyle::plain;
};

// Style bits of a dialog: every dialog has a modal frame and a caption.
namespace DialogStyle
{
enum : unsigned
{
    systemMenu = 1u << 0, // S: the caption has the system menu and close box
    centred = 1u << 1,    // C: centred in the main display's work area
    threeDimensional = 1u << 2
};
}

struct DialogResource
{
    const char* name;
    int width, height;
    unsigned style;
    std::vector<DialogControlResource> controls;

    // The control of that id, or null.
    const DialogControlResource* findControl(int id) const;
};

// Every dialog resource of the program, in a fixed order.
const std::vector<DialogResource>& dialogResources();
// The resource of that name (exact case), or null.
const DialogResource* findDialogResource(const juce::String& name);

// The tables, one set per source file (DialogResources.cpp, MetadataDialogResources.cpp).
std::vector<DialogResource> plainDialogResources();
std::vector<DialogResource> metadataDialogResources();
