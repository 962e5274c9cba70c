#include <gtest/gtest.h>

#include "text/output_form.hpp"

namespace varnelo {
namespace {

TEST(TextOutputForm, ConsolesGetWideTextWhateverTheCodePage) {
    struct Case {
        bool console;
        unsigned code_page;
        OutputForm form;
    };
    const Case cases[] = {
        {true, 437, OutputForm::WideConsole},  {true, 866, OutputForm::WideConsole},
        {true, 1251, OutputForm::WideConsole}, {true, 65001, OutputForm::WideConsole},
        {false, 65001, OutputForm::Utf8Bytes}, {false, 437, OutputForm::Utf8Bytes},
        {false, 0, OutputForm::Utf8Bytes},
    };
    for (const Case& c : cases)
        EXPECT_EQ(output_form(c.console, c.code_page), c.form)
            << "console " << c.console << ", code page " << c.code_page;
}

}  // namespace
}  // namespace varnelo
