// The program over the main window's fake panels, for window tests of what the panels decide. Its
// open mix refuses to close while the file "keep-mix-open" is in HOME; each time the mix library is
// asked, a line goes to "mix-close-asked" there.
#include "app/VantrelleApplication.h"
#include "app/main/MainPanelFactory.h"
#include "tests/app/main/MainWindowFakes.h"

#include <fstream>

namespace
{
juce::File homeFile(const char* name)
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name);
}

bool letTheOpenMixClose()
{
    std::ofstream(homeFile("mix-close-asked").getFullPathName().toStdString(), std::ios::app) << "asked\n";
    return !homeFile("keep-mix-open").exists();
}

class MixKeepingPanelFactory : public main_window_fakes::FakePanelFactory
{
public:
    MainPanel<IComputerLibraryHolderComponent, MiniWindowContent> createComputerLibraryHolder() override
    {
        auto made = FakePanelFactory::createComputerLibraryHolder();
        ON_CALL(computerHolder->library.mixes, canCloseCurrentMix).WillByDefault(letTheOpenMixClose);
        return made;
    }
};

class FakePanelApplication : public VantrelleApplication
{
public:
    void initialise(const juce::String& commandLine) override
    {
        installMainPanelFactory(std::make_unique<MixKeepingPanelFactory>());
        VantrelleApplication::initialise(commandLine);
    }
};
} // namespace

START_JUCE_APPLICATION(FakePanelApplication)
