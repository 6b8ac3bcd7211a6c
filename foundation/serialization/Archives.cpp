/*
 * Opens archives over a caller's stream, sending each flag set through one check before boost's
 * constructor sees it. The archive is built directly in the caller's object, as boost archives
 * cannot be copied. It keeps referring to the stream, so the stream must outlive it.
 */
#include "foundation/serialization/Archives.h"

#include <cassert>

namespace archiving
{
namespace
{
// Boost's own flags would change the stored form (no header, unchecked tags), so none pass here.
unsigned int checkedProgramFlags(unsigned int programFlags)
{
    // 0x300 leaves nothing after the mask and passes; boost's no_header, 1, would remain and trip
    // the assert.
    assert((programFlags & ~allProgramArchiveFlags) == 0);
    return programFlags;
}
} // namespace

boost::archive::xml_oarchive openNarrowXmlWriter(std::ostream& out, unsigned int programFlags)
{
    return boost::archive::xml_oarchive(out, checkedProgramFlags(programFlags));
}

boost::archive::xml_iarchive openNarrowXmlReader(std::istream& in, unsigned int programFlags)
{
    return boost::archive::xml_iarchive(in, checkedProgramFlags(programFlags));
}

boost::archive::xml_woarchive openWideXmlWriter(std::wostream& out, unsigned int programFlags)
{
    return boost::archive::xml_woarchive(out, checkedProgramFlags(programFlags));
}

boost::archive::xml_wiarchive openWideXmlReader(std::wistream& in, unsigned int programFlags)
{
    return boost::archive::xml_wiarchive(in, checkedProgramFlags(programFlags));
}

boost::archive::binary_oarchive openBinaryWriter(std::ostream& out, unsigned int programFlags)
{
    return boost::archive::binary_oarchive(out, checkedProgramFlags(programFlags));
}

// Binary archives hold native representations, so the reader needs the writer's type sizes and
// byte order.
boost::archive::binary_iarchive openBinaryReader(std::istream& in, unsigned int programFlags)
{
    return boost::archive::binary_iarchive(in, checkedProgramFlags(programFlags));
}
} // namespace archiving
