#pragma once

#include "libraryviews/mixes/ComputerMixLibraryComponent.h"
#include "libraryviews/mixes/MixTableComponent.h"
#include "musicdb/holders/RepositoryHolder.h"
#include "musicdb/repository/MusicRepository.h"
#include "tests/libraryviews/support/TableEvents.h"
#include "tests/musicdb/support/SqliteTool.h"
#include "tests/support/RecordingBoxesAndMenus.h"

#include <gtest/gtest.h>

#include <memory>

// A computer mix view, 600 x 300, over the program's computer library emptied of mixes, with boxes
// and menus that the test answers.
class MixViewFixture : public testing::Test
{
protected:
    MixViewFixture()
    {
        // The test HOME and the library are the process's: earlier tests leave their mixes behind.
        for (const auto mixId : library.queryMixIds(nullptr, {0}, 0))
        {
            const MusicRepository::WriteLock lock(library);
            library.deleteMix(lock, mixId);
        }
        view = std::make_unique<ComputerMixLibraryComponent>(library);
        view->setSize(600, 300);
    }

    juce::int64 addMix(const juce::String& name, int year = 0)
    {
        tl::MixMd record;
        record.name = name;
        record.year = year;
        const auto mixId = library.insertMix(record);
        view->refreshMixList();
        table().updateContentAndRepaint(); // the change message would arrive later
        return mixId;
    }
    MixTableComponent& table() { return *view->getMixTable(); }
    void selectRows(std::initializer_list<int> rows)
    {
        auto& listBox = table().getTableListBox();
        listBox.deselectAllRows();
        for (const int row : rows)
            listBox.selectRow(row, false, false);
    }
    // A right click in the middle of the row (rows beyond the last one are below the list).
    void rightClickRow(int row)
    {
        auto& listBox = table().getTableListBox();
        const int y = listBox.getHeaderComponent()->getBottom() + row * listBox.getRowHeight() + listBox.getRowHeight() / 2;
        table().mouseUp(mouseEventAt(listBox, 60, y, rightButton));
    }
    static std::string tool(const std::string& sql)
    {
        return sqliteToolQuery(RepositoryHolder::getComputerMusicDbPath().toStdString(), sql);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    RecordingBoxesAndMenus boxes;
    MusicRepository& library = *RepositoryHolder::getComputerRepository();
    std::unique_ptr<ComputerMixLibraryComponent> view;
};
