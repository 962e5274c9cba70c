/*
 * Checks the output choice: a console gets wide text, anything else the UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include "text/output_form.hpp"

namespace varnelo {
namespace {

TEST(TextOutputForm, ConsolesGetWideTextFilesAndPipesTheBytes) {
    EXPECT_EQ(output_form(true), OutputForm::WideConsole);
    EXPECT_EQ(output_form(false), OutputForm::Utf8Bytes);
}

}  // namespace
}  // namespace varnelo
