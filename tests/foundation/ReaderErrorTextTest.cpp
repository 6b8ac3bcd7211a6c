#include "foundation/serialization/Archives.h"
#include "foundation/serialization/ReaderErrorText.h"

#include <gtest/gtest.h>

#include <boost/serialization/nvp.hpp>

#include <cerrno>
#include <sstream>
#include <stdexcept>

namespace
{
// The failure of reading two numbers from a narrow XML text, with errno left as an earlier call left it.
juce::String failureReading(const std::string& text, int staleErrno)
{
    std::ostringstream out;
    {
        auto writer = archiving::openNarrowXmlWriter(out, 0);
        int number = 5;
        writer << boost::serialization::make_nvp("x", number);
    }
    const std::string written = out.str();
    std::istringstream in(text.empty() ? written.substr(0, written.find("<x>")) : text);
    errno = staleErrno;
    try
    {
        auto reader = archiving::openNarrowXmlReader(in, 0);
        int x = 0, y = 0;
        reader >> boost::serialization::make_nvp("x", x) >> boost::serialization::make_nvp("y", y);
    }
    catch (const std::exception& error)
    {
        return readerErrorText(error);
    }
    return "no failure";
}
} // namespace

// The archive library appended whatever errno held to its stream errors, which told the user about
// a missing file or a success that had nothing to do with the damaged text.
TEST(ReaderErrorText, StreamErrorsSayWhatTheReaderFoundNotTheLeftOverSystemError)
{
    for (const int stale : {ENOENT, 0})
    {
        EXPECT_EQ(failureReading("", stale), "malformed or truncated XML") << stale;
        EXPECT_EQ(failureReading("<<<garbage", stale), "malformed or truncated XML") << stale;
    }
    EXPECT_EQ(readerErrorText(std::runtime_error("archive identities out of sequence")),
              "archive identities out of sequence");
}
