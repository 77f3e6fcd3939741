#pragma once

#include "desktop_driver.h"
#include "program_run.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

// A copy of the program in a scratch folder, so that its settings file stays there, beside a folder of samples whose
// name has letters from outside the code page: downlight.ies, panel.ldt and street_light.ies, and the folder "more"
// with flood_type_b.ies.
class Desktop : public testing::Test {
protected:
    void SetUp() override;

    // Runs the program until the script is done and then closes it as a user does.
    TProgramRun Run(const std::wstring& arguments, TScript& script);

    static bool CaptionIs(const std::wstring& text);
    void ExpectCleanEnd(const TProgramRun& run) const;

    TScratchFolder scratch_;
    std::wstring program_;
    std::wstring lamps_;
    std::wstring more_;
};
