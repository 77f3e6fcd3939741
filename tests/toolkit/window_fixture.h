#pragma once

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "window_driver.h"

#include <gtest/gtest.h>

// A shown, active form on the test desktop, and an error hook that keeps error boxes out of the way.
class TWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Application().OnException = [this](std::exception_ptr error) {
            Errors.push_back(TApplication::ExceptionText(error));
        };
        Form = CreateForm<TForm>();
        Form->SetBounds(200, 150, 480, 360);
    }

    void ShowForm() {
        Form->Show();
        ASSERT_TRUE(PumpUntil([&] { return Form->Active(); })) << "the form did not become active";
    }

    void TearDown() override {
        Form.reset();
        Application().OnException = nullptr;
        PumpPending();
    }

    TFormPtr<TForm> Form;
    std::vector<std::wstring> Errors;
};
