#pragma once

#include "libraryviews/VantTextEditorListener.h"

class CustomTableListComponent;
class MusicRepository;

// The base of the track, mix and case library views: the library they list and their table, which
// the subclass makes right after the base and which fills the view but for a pixel at top and bottom.
class BaseLibraryComponent : public juce::Component, public VantTextEditorListener
{
public:
    explicit BaseLibraryComponent(MusicRepository& repository);

    // Restores the view after its library changed; the base does nothing.
    virtual void reload() {}
    virtual CustomTableListComponent* getTable() = 0;
    virtual bool isReady() { return true; }
    // The table makes its columns again (after a language change).
    virtual void rebuildColumns();
    // The base: the table has a selected row.
    virtual bool canDelete();

    MusicRepository& getRepository() { return repository; }
    void resized() override;
    // Black lines in the margins above and below the table.
    void paint(juce::Graphics& g) override;

protected:
    MusicRepository& repository;
};
