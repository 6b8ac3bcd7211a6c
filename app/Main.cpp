#include "app/VantrelleApplication.h"
#include "app/main/MainPanelFactory.h"
#include "libraryviews/frames/LibraryHolderPanelFactory.h"

namespace
{
// The program: its main window shows the panels of the views.
class VantrelleProgram : public VantrelleApplication
{
public:
    void initialise(const juce::String& commandLine) override
    {
        installMainPanelFactory(std::make_unique<LibraryHolderPanelFactory>());
        VantrelleApplication::initialise(commandLine);
    }
};
} // namespace

START_JUCE_APPLICATION(VantrelleProgram)
