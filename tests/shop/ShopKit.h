// A runtime with the UI's event system and a canvas (the toolkit's test kit) plus a storage on a
// temporary folder, for the shop's widgets and screens.
#pragma once

#include "../gui/GuiTestKit.h"
#include "platform/TempFolder.h"
#include "storage/Storage.h"

namespace shoptest {

class ShopTest : public guitest::GuiTest {
  protected:
    ShopTest() { storage.Enable(folder.Path()); }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }

    testing_support::TempFolder folder;
    pellimo::Storage storage;
};

}  // namespace shoptest
