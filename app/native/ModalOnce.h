#pragma once

// Runs a modal dialog unless the same dialog is already open: a command given again while its
// dialog runs a nested modal loop does nothing. open is that dialog's flag (message thread); it is
// cleared however the run ends.
template <typename Run>
void runUnlessOpen(bool& open, Run run)
{
    if (open)
        return;
    open = true;
    struct Clear
    {
        bool& open;
        ~Clear() { open = false; }
    } clear{open};
    run();
}
