#pragma once

#include "core/win/shared_state.h"
#include "main_window_fixture.h"
#include "pictures/picture_pipeline.h"
#include "ui/main/diagram_view.h"

// The main window with its diagram's options taken; the current record and the picture snapshot, which the whole
// program shares, are put back afterwards.
class TDiagramWindowTest : public TMainWindowTest {
protected:
    void SetUp() override {
        SavedIes = CurrentIes;
        TMainWindowTest::SetUp();
    }

    void AfterShow() override {
        PumpPending();
        Window->Diagram().InitOptions();
    }

    void TearDown() override {
        TMainWindowTest::TearDown();
        CurrentIes = SavedIes;
        PictureSnapshot.reset();
    }

    tIES SavedIes;
};
