#pragma once

#include "foundation/dialogs/MessageBoxService.h"
#include "tests/support/FakeDialogWindow.h"

#include <gtest/gtest.h>

#include <deque>
#include <variant>
#include <vector>

// Stands in for the program's boxes, dialogs and file choosers, installed for its lifetime: records
// everything asked, in order, and answers from a queue:
//     RecordingMessageBoxes boxes;
//     boxes.answers = {1, DialogScript().type(1001, "Mix A").press(1), juce::File("/tmp/a.mp3")};
// A box takes an int (OK/Cancel: 1 OK; Yes/No/Cancel: 1, 2 or 0), a chooser a file (the chooser of
// several files an array of files), a dialog a script.
// With the queue empty, boxes answer Cancel (false, 0), choosers the empty file, dialogs close with 2.
class RecordingMessageBoxes : public MessageBoxService
{
public:
    enum class Kind { message, okCancel, yesNoCancel, dialog, openFile, saveFile, openFiles, directory };
    struct Shown
    {
        Kind kind;
        MessageBoxIcon icon;
        juce::String title{}, message{}; // a dialog's message is its resource name
        juce::StringArray buttons{};     // as given: empty texts stay empty
        juce::File initialFile{};
        juce::String filter{};
        bool warnAboutOverwriting = false;
    };
    using Answer = std::variant<int, DialogScript, juce::File, juce::Array<juce::File>>;

    std::vector<Shown> shown;
    std::deque<Answer> answers;
    // The window of the dialog being run, and the controls of the last dialog as it closed.
    FakeDialogWindow* runningDialog = nullptr;
    std::map<int, FakeDialogWindow::Control> lastDialogControls;

    RecordingMessageBoxes() { install(this); }
    ~RecordingMessageBoxes() override { install(nullptr); }

    void showNativeMessageBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                              const juce::String& buttonText) override
    {
        shown.push_back({Kind::message, icon, title, message, {buttonText}});
    }

    bool showNativeOkCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                               const juce::String& okText, const juce::String& cancelText) override
    {
        shown.push_back({Kind::okCancel, icon, title, message, {okText, cancelText}});
        return next<int>(0) == 1;
    }

    int showNativeYesNoCancelBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                                 const juce::String& yesText, const juce::String& noText,
                                 const juce::String& cancelText) override
    {
        shown.push_back({Kind::yesNoCancel, icon, title, message, {yesText, noText, cancelText}});
        return next<int>(0);
    }

    int runDialog(juce::NativeDialog& dialog, const DialogResource& resource) override
    {
        const auto index = shown.size();
        shown.push_back({Kind::dialog, MessageBoxIcon::none, {}, resource.name});
        FakeDialogWindow window(resource, dialog, next<DialogScript>({}));
        struct KeepControls
        {
            RecordingMessageBoxes& boxes;
            FakeDialogWindow& window;
            size_t index;
            ~KeepControls()
            {
                boxes.runningDialog = nullptr;
                boxes.lastDialogControls = window.controls;
                boxes.shown[index].title = window.title;
            }
        } keep{*this, window, index};
        runningDialog = &window;
        return dialog.runInWindow(window);
    }

    juce::File chooseFileToOpen(const juce::String& title, const juce::File& initialFile,
                                const juce::String& filter) override
    {
        shown.push_back({Kind::openFile, MessageBoxIcon::none, title, {}, {}, initialFile, filter});
        return next<juce::File>({});
    }

    juce::File chooseFileToSave(const juce::String& title, const juce::File& initialFile, const juce::String& filter,
                                bool warnAboutOverwriting) override
    {
        shown.push_back({Kind::saveFile, MessageBoxIcon::none, title, {}, {}, initialFile, filter, warnAboutOverwriting});
        return next<juce::File>({});
    }

    juce::Array<juce::File> chooseFilesToOpen(const juce::String& title, const juce::File& initialFile,
                                              const juce::String& filter) override
    {
        shown.push_back({Kind::openFiles, MessageBoxIcon::none, title, {}, {}, initialFile, filter});
        return next<juce::Array<juce::File>>({});
    }

    juce::File chooseDirectory(const juce::String& title, const juce::File& initialFile) override
    {
        shown.push_back({Kind::directory, MessageBoxIcon::none, title, {}, {}, initialFile});
        return next<juce::File>({});
    }

protected:
    template <typename T>
    T next(T whenEmpty)
    {
        if (answers.empty())
            return whenEmpty;
        auto answer = std::move(answers.front());
        answers.pop_front();
        if (auto* value = std::get_if<T>(&answer))
            return std::move(*value);
        ADD_FAILURE() << "the next scripted answer is for another kind of box";
        return whenEmpty;
    }
};
