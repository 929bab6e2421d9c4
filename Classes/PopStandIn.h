#pragma once

#include "PopBase.h"

/// A window whose own screen is still to come: it opens as its real window will (same layout file,
/// loader, z-order, animation and mask), shows its title and a close button "Btn_close", and closes.
/// Subclasses give the look and decide what closing means.
class PopStandIn : public PopBase {
protected:
    struct Look {
        const char* layout;
        /// "ui_export/<layout>.ExportJson" rather than "UI/<layout>.csb".
        bool widgetTree = false;
        int zOrder = 2;
        /// Drops in over a mask; without, it simply appears.
        bool animated = true;
    };

    bool initWith(const Look& look);
    bool loadRes() override;

    /// Leaves the battle for the menus: every window is let go and the first screen comes back.
    static void leaveForMenus(bool againGame);

private:
    /// Widget-tree windows have no scene-file root for close(); their panel flies straight up here.
    void flyOutStraight();
};
