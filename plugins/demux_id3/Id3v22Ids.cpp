/*
 * Translates the three-character frame ids of ID3v2.2 into the four-character ids of later
 * versions, so that the frame walk can report both kinds alike. The lookup is a linear search
 * through a constant table; its pairs may stand in any order, since no old id occurs twice.
 */
#include "plugins/demux_id3/Id3v22Ids.h"

#include "plugins/common/ITag.h"

#include <cstring>

namespace quellor
{
namespace
{
struct IdPair
{
    char old[4];
    char current[5];
};

constexpr IdPair idPairs[] = {
    {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"EQU", "EQUA"}, {"ETC", "ETCO"},
    {"GEO", "GEOB"}, {"IPL", "IPLS"}, {"LNK", "LINK"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"PIC", "APIC"},
    {"POP", "POPM"}, {"REV", "RVRB"}, {"RVA", "RVAD"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"},
    {"TBP", "TBPM"}, {"TCM", "TCOM"}, {"TCO", "TCON"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"},
    {"TEN", "TENC"}, {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"},
    {"TMT", "TMED"}, {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"}, {"TOT", "TOAL"},
    {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"}, {"TPB", "TPUB"},
    {"TRC", "TSRC"}, {"TRD", "TRDA"}, {"TRK", "TRCK"}, {"TSI", "TSIZ"}, {"TSS", "TSSE"}, {"TT1", "TIT1"},
    {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"},
    {"ULT", "USLT"}, {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"},
    {"WPB", "WPUB"}, {"WXX", "WXXX"}};
} // namespace

std::uint32_t tagIdOfVersion22Frame(const std::uint8_t (&id)[3])
{
    // The id comes straight from a frame header and has no terminating zero, so exactly three
    // bytes are compared.
    for (const IdPair& pair : idPairs)
        if (std::memcmp(pair.old, id, 3) == 0)
            return tagId(pair.current);
    // "XYZ" becomes 0x5A5958. The top byte stays zero, which no id of four letters or digits
    // packed this way has.
    return std::uint32_t(id[0]) | std::uint32_t(id[1]) << 8 | std::uint32_t(id[2]) << 16;
}
} // namespace quellor
