/*
 * Stacks fixed-height rows from the top and gives the mini window list the height left above the
 * bottom strip.
 */
#include "app/main/MainLayout.h"

MainLayout MainLayout::forSize(int width, int height)
{
    MainLayout layout;
    layout.menuBar = {10, 0, 400, 17};
    layout.mixToolBar = {0, layout.menuBar.getBottom() + 10, 602, 30};
    layout.playerToolBar = {0, layout.mixToolBar.getY(), 620, 30};
    layout.controlToolBar = {layout.mixToolBar.getRight() + 14, layout.mixToolBar.getY(), width - 602, 30};
    layout.mixPanel = {0, layout.mixToolBar.getBottom() + 10, width, 210};
    const int listTop = layout.mixPanel.getBottom();
    // The fixed rows end at 277, so a height of 600 gives the list 295 and starts the strip at
    // 572.
    layout.miniWindowList = {0, listTop, width, height - listTop - bottomStripHeight};
    const int listBottom = layout.miniWindowList.getBottom();
    layout.progressPanel = {170, listBottom + 3, width - 190, 26};
    layout.shuffleButtons = {10, listBottom + 9};
    layout.resizeCorner = {width - 9, height - 9};
    return layout;
}
