#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui/form_description.h"

namespace quelltide::ui {

// Expects `read` to refuse the form description at `line`, saying `message`.
template <class Read> void expectFormError(const Read& read, int line, const std::string& message) {
    try {
        read();
        ADD_FAILURE() << "accepted";
    } catch (const FormError& error) {
        EXPECT_EQ(error.line(), line);
        EXPECT_EQ(error.what(), "Form description, line " + std::to_string(line) + ": " + message);
    }
}

} // namespace quelltide::ui
