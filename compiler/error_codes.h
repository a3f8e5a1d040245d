// Every number the compiler and the code placement record in ErrorCode,
// written once: its constant, its code, whether it sets ErrorPosition, what
// went wrong and what an author can do about it. 1 to 103 are the scenario
// format's own; 200 and up refuse inputs the format leaves open
// (docs/decisions.md lists them); 300 to 379 are the warnings of the
// authoring tool's check, which the compile never records. The constants below, the table both
// programs describe errors with (compiler/error_table.h) and the README's
// table of error codes (checked by a test) all come from this list.
#pragma once

#include <cstdint>

namespace scenario {

// Where in a compile a code is recorded: reading one record (the reading
// can go on past that record), reading the general section so that no
// track grid can be sized, the cab-code placement after reading, or the
// final checks before the files are written. kWarning is no code of the
// compile: the authoring tool's check gives it, of what the format accepts
// but changes, ignores or loses (300 to 379; ErrorCode never holds one).
enum class ErrorStage { kRecord, kNoGrid, kCabCodePass, kFinalCheck, kWarning };

}  // namespace scenario

// X(constant, code, sets_position, meaning, remedy)
#define SCENARIO_ERROR_CODES(X)                                                                                        \
  X(kRouteTooLong, 1, false, kNoGrid, "the route length is greater than 1000000 m",                                             \
    "shorten the \"lunghezza percorso\" value to 1000000 m or less")                                                   \
  X(kKilometreNotMultiple, 2, false, kRecord, "a kilometre reference has a first or second value that is not a multiple of 50", \
    "make both values of every \"progressiva chilometrica\" record multiples of 50")                                   \
  X(kRepetitionStart, 3, false, kRecord, "the start of the signal code repetition is not a multiple of 50",                     \
    "make the first value of \"ripetizione segnali\" a multiple of 50")                                                \
  X(kRepetitionEnd, 4, false, kRecord, "the end of the signal code repetition is not a multiple of 50",                         \
    "make the second value of \"ripetizione segnali\" a multiple of 50")                                               \
  X(kRepetitionCodes, 5, false, kRecord, "the signal code repetition names neither 4 nor 9 codes",                              \
    "write \"4\" or \"9\" in the \"ripetizione segnali\" keyword, as in \"ripetizione segnali 9 codici\"")             \
  X(kSignBoardOccupied, 6, true, kRecord, "the cell of a sign board is already occupied",                                       \
    "move the sign board to a 50 m cell that holds no other object")                                                   \
  X(kCodeReductionOccupied, 7, true, kRecord, "the cell of a code reduction is already occupied",                               \
    "move the \"abbattimento\" to a cell that holds no signal, board or other code point")                             \
  X(kStationPosition, 8, true, kRecord, "a station's position is not a multiple of 50",                                         \
    "give the station a position that is a multiple of 50")                                                            \
  X(kStationLength, 9, true, kRecord, "a station's length is not a multiple of 100",                                            \
    "give the station a zone length that is a multiple of 100")                                                        \
  X(kTooManyStations, 10, false, kRecord, "stations and sign boards together need more scenario records than there are",        \
    "remove stations or sign boards: at most 78 of them together")                                                     \
  X(kNoCellBeforeSignal, 11, true, kCabCodePass,                                                                                     \
    "no free cell for a cab-code change point before a signal near a slowdown warning board",                          \
    "free one of the two cells just before the signal")                                                                \
  X(kBandFull, 12, true, kCabCodePass, "a band before a slowdown start has no free cell for a cab-code change point",                \
    "free a cell 5 to 7, 11 to 13 or 18 to 20 cells before the slowdown start")                                        \
  X(kWalkFull, 13, true, kCabCodePass, "no free cell for a cab-code change point along or after a slowdown",                         \
    "free the cells around the change points due every 400 m along the slowdown and before the next signal")           \
  X(kBeyondGrid, 15, true, kRecord, "a record lies too far along the line for the track grid",                                  \
    "keep positions at least 100 m (stations 800 m) inside the route length plus 7000 m")                              \
  X(kSignalOccupied, 16, true, kRecord, "the cell of a signal is already occupied",                                             \
    "move the signal to a 50 m cell that holds no other object")                                                       \
  X(kWarningBoardOccupied, 17, true, kRecord, "the cell of a slowdown warning board is already occupied",                       \
    "move the slowdown so that the cell 1200 m before its start is free")                                              \
  X(kSlowdownStartOccupied, 18, true, kRecord, "the cell of a slowdown start is already occupied",                              \
    "move the slowdown start to a free cell")                                                                          \
  X(kSlowdownEndOccupied, 19, true, kRecord, "the cell of a slowdown end is already occupied",                                  \
    "change the slowdown's start or length so that its end falls on a free cell")                                      \
  X(kWarningMarkersOccupied, 20, true, kRecord, "one of the four cells before a slowdown warning board is already occupied",    \
    "free the four cells before the warning board, or set the marker flag to 0")                                       \
  X(kSpeedBoardsOccupied, 21, true, kRecord, "the cell of a speed indicator board is already occupied",                         \
    "move the speed indicator boards to a 50 m cell that holds no other object")                                       \
  X(kStationsTooClose, 22, true, kRecord, "a station's zone starts less than 350 m after the previous station's zone ends",     \
    "move the stations apart or shorten their zones; list stations in rising order")                                   \
  X(kStationAtStart, 24, false, kRecord, "a stopping station's zone ends at 100 m or less",                                     \
    "move the station further along the line")                                                                         \
  X(kRuntimeFailure, 25, false, kRecord,                                                                                        \
    "a field could not be read: not a number, out of range for its field, or the file ended inside a record",          \
    "write the field as its record's format gives it: a whole number in its range, a text of up to 65535 bytes, " \
    "each field before the file ends")                                                                      \
  X(kNoLineSource, 101, false, kNoGrid, "the line source file does not exist", "give the path of an existing line source file") \
  X(kNoGeneralSection, 102, false, kNoGrid, "the line source file has no \"[generale]\" section",                               \
    "add a \"[generale]\" header before the general records")                                                          \
  X(kBadCurve, 103, false, kRecord, "a curve keyword has no class digit 1 to 6, or the plan passes metre 1000000",              \
    "write the curve as curvad1 to curvad6 or curvas1 to curvas6, within the first 1000000 m")                         \
  X(kNoRouteLength, 200, false, kNoGrid, "the line source file gives no route length",                                          \
    "add a \"lunghezza percorso\" record to the general section")                                                      \
  X(kRouteNotPositive, 201, false, kNoGrid, "the route length is 0 m or less", "give a positive \"lunghezza percorso\"")        \
  X(kTooManyMontagne, 202, true, kRecord, "more than 80 montagna sections",                                                     \
    "merge montagna sections: the line can hold at most 80")                                                           \
  X(kTooManySignBoards, 203, true, kRecord, "more than 80 sign boards: no scenario record is left for the text",                \
    "remove sign boards: the line can hold at most 80")                                                                \
  X(kNegativePosition, 204, true, kRecord, "a record lies before the start of the line (a negative position)",                  \
    "give the signal, slowdown, station or code reduction a position of 0 m or more, boards one of -75 m or more, a "  \
    "montagna a start of -25 m or more")                                                                               \
  X(kStationBeyondGrid, 205, true, kRecord, "a station's stop point lies beyond the end of the track grid",                     \
    "shorten the station's zone or move it back from the end of the line")                                             \
  X(kSlowdownEndOutside, 206, true, kRecord, "a slowdown's end lies outside the track grid",                                    \
    "give the slowdown a positive length that ends inside the route length plus 7000 m")                            \
  X(kBeforeGeneral, 300, false, kWarning, "a record stands before the \"[generale]\" header and is skipped",           \
    "move the record below the \"[generale]\" header")                                                                 \
  X(kSpaceBeforeComma, 301, false, kWarning, "a space before a comma makes an empty field, which reads as 0",          \
    "remove the space before the comma")                                                                               \
  X(kMissingComma, 302, false, kWarning, "a comma is missing after a keyword, so the record's values move up by one",  \
    "write a comma after the keyword")                                                                                 \
  X(kShortRecord, 303, false, kWarning, "a record has too few values and reads the next line's keyword or header as one", \
    "write every value of the record (scenario explain KEYWORD names them)")                                           \
  X(kAfterFine, 304, false, kWarning, "a record after \"[fine]\" is still read", "move it above \"[fine]\", or delete it") \
  X(kUnknownHeader, 305, false, kWarning, "a section header the source format does not know",                          \
    "write one of the headers of the source (scenario explain lists the records of each part)")                        \
  X(kRecordOutOfPlace, 306, false, kWarning, "a record stands in a part of the sources that does not read it",         \
    "move it to its section")                                                                                          \
  X(kNearKeyword, 307, false, kWarning,                                                                                \
    "a field matches no keyword but is close to one (a letter amiss, or other capitals), and its record is skipped; "  \
    "an error of check and compile unless allowed",                                                                    \
    "write the keyword as the message suggests; --allow 307 makes it a warning and skips the record")                  \
  X(kUtf8Text, 308, false, kWarning,                                                                                   \
    "a source reads as UTF-8 (a byte-order mark, or accented letters as UTF-8 sequences) but is taken as "             \
    "Windows-1252, so its texts arrive garbled; an error of check and compile unless allowed",                         \
    "pass --input-encoding utf-8, or save the file as Windows-1252; --allow 308 compiles the bytes as they are")       \
  X(kUtf16Text, 309, false, kWarning, "a source looks UTF-16 encoded, so none of its keywords or numbers is read",     \
    "save the file as Windows-1252")                                                                                   \
  X(kValueOutsideRange, 310, false, kWarning, "a value lies outside what the simulator reads, and is stored changed",  \
    "write a value within the range the message names")                                                                \
  X(kPositionSnapped, 311, false, kWarning, "a position falls between 50 m marks and takes the metre of its cell",     \
    "write the metre the message names, where the object stands")                                                     \
  X(kValueRounded, 312, false, kWarning, "a speed is stored rounded to a step of 5 km/h", "write a multiple of 5")    \
  X(kSignalTimeChanged, 313, false, kWarning, "a signal's time value is not stored as written",                       \
    "write the value stored, or give the signal a left form of 2")                                                     \
  X(kNoWarningBoard, 314, false, kWarning,                                                                             \
    "a slowdown starts too near the start of the line for a warning board, and gets none and no markers",             \
    "start it further along the line if the driver needs a warning of it")                                             \
  X(kRunOutOfOrder, 315, false, kWarning,                                                                              \
    "a gradient, speed limit or adhesion does not begin after the cells laid before it, so it does not begin where written", \
    "put them in rising order of position, at least 50 m apart")                                                       \
  X(kCurveOverlap, 316, false, kWarning, "a curve overlaps the plan laid before it, so it turns less or nothing",      \
    "put the curves in rising order of position, without overlap")                                                     \
  X(kMontagnaReversed, 317, false, kWarning, "a montagna section written end before start marks no cell",            \
    "write the start first and the end second")                                                                        \
  X(kLostKeyword, 318, false, kWarning, "a keyword is the file's last field, and its record is never read",            \
    "end the file with a line after it, such as \"[fine]\"")                                                           \
  X(kStationsOutOfOrder, 319, false, kWarning, "stations are not in rising order of position",                        \
    "put the stations in rising order of position")                                                                    \
  X(kCodeBesideSignal, 320, false, kWarning,                                                                           \
    "a code reduction written at the metre of a signal falls in the cell before the signal's",                        \
    "nothing to change if the code should change just before the signal")                                             \
  X(kEmptyTrainSource, 321, false, kWarning,                                                                           \
    "the train source has no \"[generale]\" header or no record at all, so the run is empty; an error of check and "   \
    "compile unless allowed",                                                                                          \
    "put a line \"[generale]\" above the train records, and the records below it; --allow 321 compiles the empty run") \
  X(kUnreadLine, 322, false, kWarning,                                                                                 \
    "a line's first field opens no record of its part of the source, so the line is not read",                         \
    "write the keyword of the record (scenario explain lists them), or delete the line")                               \
  X(kTextAfterRecord, 323, false, kWarning,                                                                            \
    "text follows the last field of a record or a header on its line, and is not read",                                \
    "delete it; a text field ends at its first comma, so leave the comma out if the text goes on")                     \
  X(kTimeOutOfRange, 350, false, kWarning,                                                                           \
    "a clock or station time lies outside the day: hours 0 to 23, minutes and seconds 0 to 59",                        \
    "write the hours from 0 to 23 and the minutes and seconds from 0 to 59")                                           \
  X(kTimeBackwards, 351, false, kWarning, "a station's time is earlier than that of the station before it along the run", \
    "give the stations times that rise along the line")                                                                \
  X(kRunPastMidnight, 352, false, kWarning,                                                                            \
    "the run passes midnight: a station's time is more than 12 hours earlier than that of the station before it",     \
    "nothing to mend if the train runs past midnight; otherwise correct the times")                                    \
  X(kPastEndOfLine, 353, false, kWarning, "a station, board or signal stands past the end of the line, on the grid beyond it", \
    "move it to the route length or before, or lengthen the route")                                                    \
  X(kSlowdownNotBelowLimit, 354, false, kWarning, "a slowdown's speed is not below the speed limit where it lies",     \
    "give the slowdown a speed below the limit, or leave the record out")                                              \
  X(kCurveNotPositive, 355, false, kWarning, "a curve's length is 0 m or less: the curve vanishes",                    \
    "give the curve a positive length, or leave the record out")                                                       \
  X(kAttributeCleared, 356, false, kWarning, "a station's attribute is written but the format stores 0 for it",        \
    "write 0 there, or give the station the zone that keeps the attribute")                                            \
  X(kDocumentTextCut, 360, false, kWarning,                                                                            \
    "a text is wider than its box or column of a driver document, and the document shows it cut",                    \
    "shorten the text to the characters the message names")                                                            \
  X(kDocumentNumberCut, 361, false, kWarning,                                                                          \
    "a number lies beyond what its column of a driver document shows, and the document shows the nearest it can",     \
    "write a value within the column's range, or leave the document's value as shown")                                \
  X(kSlowdownsLeftOff, 362, false, kWarning,                                                                           \
    "the train has more slowdowns than the 27 rows of the slowdown order, and the order leaves off the rest",         \
    "give the train no more than 27 slowdowns, or hand the driver the rest on a second order")                        \
  X(kTimetableTooFast, 370, false, kWarning,                                                                           \
    "a station's time leaves the train less time than its fastest run needs from the station before it",               \
    "give the station a later time, or the station before it an earlier one; scenario timing shows every margin")      \
  X(kMarkersTaken, 1250, false, kFinalCheck,                                                                           \
    "a final check found the place of a marker taken: track cell 1 or the route's scenario record already holds a value there",\
    "move the object in track cell 1 on: a signal, a slowdown or a board to 25 m or more, a code change to 75 m or more")                                          \
  X(kCodesTaken, 1251, false, kFinalCheck,                                                                             \
    "a final check found the place of a check code taken: track cell 1 or the route's scenario record already holds a value there",\
    "move the object in track cell 1 on: a signal, a slowdown or a board to 25 m or more, a code change to 75 m or more")

// For every code of the list above, in the same order, what causes it in
// an author's words and a minimal example: the source text that records
// exactly this code, its lines separated by "\n". The example is built with
// example_line, example_train (the other source is the companion of
// compiler/error_table.h: a train source of one speed limit, or the line source of a
// 10000 m route), example_both, or example_no_line_source; repeat_line asks
// for one of its lines many times, each further along the line.
// X(constant, cause, example)
#define SCENARIO_ERROR_EXAMPLES(X)                                                                                     \
  X(kRouteTooLong, "the \"lunghezza percorso\" record gives more metres than the simulator's longest route",           \
    example_line("[generale]\nlunghezza percorso, 1000001\n[fine]"))                                                   \
  X(kKilometreNotMultiple,                                                                                             \
    "a \"progressiva chilometrica\" record gives a position or a kilometre reading that does not fall on a 50 m "      \
    "mark; the check is made once the train source has been read",                                                     \
    example_line("[generale]\nlunghezza percorso, 10000\nprogressiva chilometrica uno, 1020, 0, 0\n[fine]"))           \
  X(kRepetitionStart, "the stretch of repeated cab-signal codes starts between two 50 m marks",                        \
    example_line("[generale]\nlunghezza percorso, 10000\nripetizione segnali 9 codici, 1020, 5000\n[fine]"))           \
  X(kRepetitionEnd, "the stretch of repeated cab-signal codes ends between two 50 m marks",                            \
    example_line("[generale]\nlunghezza percorso, 10000\nripetizione segnali 9 codici, 1000, 5020\n[fine]"))           \
  X(kRepetitionCodes, "the \"ripetizione segnali\" keyword holds neither the digit 4 nor the digit 9",                 \
    example_line("[generale]\nlunghezza percorso, 10000\nripetizione segnali 7 codici, 1000, 5000\n[fine]"))           \
  X(kSignBoardOccupied,                                                                                                \
    "a \"cartello_indicatore\" falls on the 50 m cell of a board placed before it; each cell holds one object",        \
    example_line("[generale]\nlunghezza percorso, 10000\n[cartelli]\ncartello_indicatore, 2000, (P.1)\n"               \
                 "cartello_indicatore, 2000, (P.2)\n[fine]"))                                                          \
  X(kCodeReductionOccupied,                                                                                            \
    "an \"abbattimento\" falls on a cell that a signal, a board, a slowdown or another code point already holds",      \
    example_train("[generale]\n[codici]\nabbattimento, 3000, 270\nabbattimento, 3000, 0\n[fine]"))                     \
  X(kStationPosition, "a \"stazione\" stands between two 50 m marks",                                                  \
    example_train("[generale]\n[stazioni]\nstazione, 4220, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,13,0, Borgo\n[fine]"))   \
  X(kStationLength, "a station's zone length is not a whole number of 100 m",                                          \
    example_train("[generale]\n[stazioni]\nstazione, 4200, 2, 250, 1,0,0, 1,1,0, 2,1,1, 1, 12,13,0, Borgo\n[fine]"))   \
  X(kTooManyStations,                                                                                                  \
    "every station and every sign board takes one of the scenario records 1 to 80, boards from 80 down and "           \
    "stations from 1 up; a station found no record left",                                                              \
    example_both("[generale]\nlunghezza percorso, 10000\n[cartelli]\ncartello_indicatore, 1000, (P.1)\n[fine]",        \
                 "[generale]\n[stazioni]\nstazione, 9500, 30, 100, 1,0,0, 1,1,0, 2,1,1, 1, 12,13,0, Borgo\n[fine]")    \
        .repeat_line(kLineExample, 3, 80, 100))                                                                        \
  X(kNoCellBeforeSignal,                                                                                               \
    "a signal stands within 1000 m before a slowdown warning board and both cells just before it hold other "          \
    "objects, so the code placement finds no cell for the change point the signal needs",                              \
    example_train("[generale]\n[rallentamenti]\nrallentamento, 5000, 60, 500, 0, 0, 0\n[segnali]\n"                    \
                  "segnale, 3500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\nsegnale, 3550, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n"         \
                  "segnale, 3600, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[fine]"))                                              \
  X(kBandFull,                                                                                                         \
    "the code placement needs a change point in each of three bands of three cells before a slowdown start, and "      \
    "every cell of one band holds an object",                                                                          \
    example_train("[generale]\n[rallentamenti]\nrallentamento, 5000, 60, 500, 0, 0, 0\n[segnali]\n"                    \
                  "segnale, 4650, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\nsegnale, 4700, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n"         \
                  "segnale, 4750, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[fine]"))                                              \
  X(kWalkFull,                                                                                                         \
    "along a slowdown below 110 km/h the code placement puts a change point every 400 m, and one after its end "       \
    "before the next signal; the cell due and both its neighbours hold objects",                                       \
    example_train("[generale]\n[rallentamenti]\nrallentamento, 5000, 60, 1000, 0, 0, 0\n[segnali]\n"                   \
                  "segnale, 5350, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\nsegnale, 5400, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n"         \
                  "segnale, 5450, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[fine]"))                                              \
  X(kBeyondGrid,                                                                                                       \
    "the track grid reaches 7000 m past the route length and an object needs 100 m of it (a station 800 m); the "      \
    "record stands further on, and the reading of its source ends there",                                              \
    example_train("[generale]\n[segnali]\nsegnale, 17000, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[fine]"))                      \
  X(kSignalOccupied, "a \"segnale\" falls on the 50 m cell of an object placed before it",                             \
    example_train("[generale]\n[segnali]\nsegnale, 2800, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n"                               \
                  "segnale, 2800, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[fine]"))                                              \
  X(kWarningBoardOccupied,                                                                                             \
    "a slowdown starting after 1500 m puts its warning board 1200 m before its start, on a cell that holds an "        \
    "object",                                                                                                          \
    example_train("[generale]\n[segnali]\nsegnale, 3800, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[rallentamenti]\n"              \
                  "rallentamento, 5000, 60, 500, 0, 0, 0\n[fine]"))                                                    \
  X(kSlowdownStartOccupied, "a \"rallentamento\" starts on the cell of an object placed before it",                    \
    example_train("[generale]\n[segnali]\nsegnale, 5000, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[rallentamenti]\n"              \
                  "rallentamento, 5000, 60, 500, 0, 0, 0\n[fine]"))                                                    \
  X(kSlowdownEndOccupied, "a slowdown's start plus its length falls on the cell of an object placed before it",        \
    example_train("[generale]\n[segnali]\nsegnale, 5500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[rallentamenti]\n"              \
                  "rallentamento, 5000, 60, 500, 0, 0, 0\n[fine]"))                                                    \
  X(kWarningMarkersOccupied,                                                                                           \
    "a slowdown whose marker flag (f_ta) is 1 puts markers on the four cells before its warning board, and one of "    \
    "them holds an object",                                                                                            \
    example_train("[generale]\n[segnali]\nsegnale, 3750, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[rallentamenti]\n"              \
                  "rallentamento, 5000, 60, 500, 0, 1, 0\n[fine]"))                                                    \
  X(kSpeedBoardsOccupied, "an \"indicatori_vmax\" record falls on the 50 m cell of an object placed before it",        \
    example_line("[generale]\nlunghezza percorso, 10000\n[cartelli]\n"                                                 \
                 "indicatori_vmax, 2000, 140, 160, 160, 2, 140, 160, 160, 2\n"                                         \
                 "indicatori_vmax, 2000, 100, 100, 100, 1, 100, 100, 100, 1\n[fine]"))                                 \
  X(kStationsTooClose,                                                                                                 \
    "each station's zone must begin at least 350 m after the zone of the station before it in the file ends",          \
    example_train("[generale]\n[stazioni]\nstazione, 4000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,13,0, Borgo\n"           \
                  "stazione, 4400, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,30,0, Piano\n[fine]"))                           \
  X(kStationAtStart, "a station where the train stops (kind below 25) has its zone end within the first 100 m",        \
    example_train("[generale]\n[stazioni]\nstazione, 0, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,13,0, Borgo\n[fine]"))      \
  X(kRuntimeFailure,                                                                                                   \
    "a numeric field holds something other than an optional sign and digits, a value outside its field's type, or "    \
    "the source ends before the last field of a record",                                                               \
    example_line("[generale]\nlunghezza percorso, 10000\n[pendenze]\npendenza, 1200, 1.5\n[fine]"))                    \
  X(kNoLineSource, "the compiler found no line source file to read", example_no_line_source())                         \
  X(kNoGeneralSection, "the compiler skips everything up to the \"[generale]\" header, and the line source has none",  \
    example_line("lunghezza percorso, 10000\n[fine]"))                                                                 \
  X(kBadCurve,                                                                                                         \
    "a curve keyword ends in something other than d or s and a digit 1 to 6, or curves push the plan of the line "     \
    "past its millionth metre",                                                                                        \
    example_line("[generale]\nlunghezza percorso, 10000\n[curve]\ncurvad7, 1000, 200\n[fine]"))                        \
  X(kNoRouteLength, "the general section of the line source ends without a \"lunghezza percorso\" record",             \
    example_line("[generale]\nsfondo uno, 129300\n[pendenze]\n[fine]"))                                                \
  X(kRouteNotPositive, "the \"lunghezza percorso\" record gives 0 or a negative length",                               \
    example_line("[generale]\nlunghezza percorso, 0\n[fine]"))                                                         \
  X(kTooManyMontagne, "the line source holds an 81st \"montagna\" record",                                             \
    example_line("[generale]\nlunghezza percorso, 10000\n[montagne]\nmontagna, 1000, 1050, 2\n[fine]")                 \
        .repeat_line(kLineExample, 3, 81, 100))                                                                        \
  X(kTooManySignBoards, "the line source holds an 81st \"cartello_indicatore\" record",                                \
    example_line("[generale]\nlunghezza percorso, 10000\n[cartelli]\ncartello_indicatore, 1000, (P.1)\n[fine]")        \
        .repeat_line(kLineExample, 3, 81, 100))                                                                        \
  X(kNegativePosition, "a record gives a position before the start of the line",                                       \
    example_train("[generale]\n[segnali]\nsegnale, -50, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[fine]"))                        \
  X(kStationBeyondGrid,                                                                                                \
    "a station stands within the track grid but its stop point, at the end of its zone, lies past the grid's last "    \
    "cell",                                                                                                            \
    example_train("[generale]\n[stazioni]\nstazione, 16200, 2, 2000, 1,0,0, 1,1,0, 2,1,1, 1, 12,13,0, Borgo\n[fine]")) \
  X(kSlowdownEndOutside, "a slowdown's length is negative, or takes its end past the end of the track grid",           \
    example_train("[generale]\n[rallentamenti]\nrallentamento, 5000, 60, -6000, 0, 0, 0\n[fine]"))                 \
  X(kBeforeGeneral, "everything before the \"[generale]\" header is skipped, records too",                           \
    example_line("lunghezza percorso, 10000\n[generale]\nlunghezza percorso, 10000\n[fine]"))                          \
  X(kSpaceBeforeComma, "a space ends a field, so \"100 , 3\" is the field 100, an empty field and 3",                  \
    example_line("[generale]\nlunghezza percorso, 10000\n[pendenze]\npendenza, 100 , 3\n[fine]"))                      \
  X(kMissingComma, "a number written after the keyword without a comma is read as part of the keyword",               \
    example_line("[generale]\nlunghezza percorso, 10000\n[pendenze]\npendenza 100, 3\npendenza, 200, 4\n[fine]"))      \
  X(kShortRecord, "a record reads as many fields as it has values, whatever line they stand on",                       \
    example_line("[generale]\nlunghezza percorso, 10000\n[pendenze]\npendenza, 100\npendenza, 200, 4\n[fine]"))        \
  X(kAfterFine, "the readers do not stop at \"[fine]\": what follows it is read as any record is",                     \
    example_line("[generale]\nlunghezza percorso, 10000\n[fine]\nmontagna, 100, 200, 2\n[fine]"))                      \
  X(kUnknownHeader, "a bracketed field that is none of the headers of its source, such as a misspelt one",             \
    example_train("[generale]\n[stazion]\nvelocita, 0, 100\n[fine]"))                                                  \
  X(kRecordOutOfPlace,                                                                                                 \
    "a keyword of the line records in the general section or in the train source, or one of the general section "     \
    "after it, is not looked for there",                                                                               \
    example_line("[generale]\nlunghezza percorso, 10000\npendenza, 100, 3\n[pendenze]\n[fine]"))                       \
  X(kNearKeyword, "a keyword with a letter amiss or, for the case-sensitive ones, other capitals opens no record",     \
    example_line("[generale]\nlunghezza percorso, 10000\n[pendenze]\npendneza, 100, 3\n[fine]"))                       \
  X(kUtf8Text, "the file was saved as UTF-8, as many editors do, and read without --input-encoding utf-8",             \
    example_line("[generale]\nlunghezza percorso, 10000\n[cartelli]\ncartello_indicatore, 100, (Citt\xC3\xA0)\n[fine]")) \
  X(kUtf16Text, "the file was saved as UTF-16: a byte-order mark FF FE or FE FF, or a NUL in every other byte",                                             \
    example_line("\xFF\xFE\n[generale]\nlunghezza percorso, 10000\n[fine]"))                                           \
  X(kValueOutsideRange, "a value beyond what its field holds in the simulator is wrapped or read otherwise",           \
    example_line("[generale]\nlunghezza percorso, 10000\n[pendenze]\npendenza, 100, 300\n[fine]"))                     \
  X(kPositionSnapped, "every object and every run takes a 50 m cell, and the position of its cell",                    \
    example_line("[generale]\nlunghezza percorso, 10000\n[pendenze]\npendenza, 1220, 5\n[fine]"))                      \
  X(kValueRounded, "a cell keeps speed limits, and a board its right-hand speeds, in steps of 5 km/h",                 \
    example_train("[generale]\n[vel_limite]\nvelocita, 0, 123\n[fine]"))                                               \
  X(kSignalTimeChanged,                                                                                                \
    "only a signal whose left form is 2 keeps a time value, and values from 1 to 100 are read as 101",                 \
    example_train("[generale]\n[segnali]\nsegnale, 2800, 2, 4, 1, 1, 0, 2, 2, 1, 1, 50\n[fine]"))                      \
  X(kNoWarningBoard, "a slowdown's warning board stands 1200 m before its start, and none is laid before the line",    \
    example_train("[generale]\n[rallentamenti]\nrallentamento, 1500, 80, 300, 0, 1, 0\n[fine]"))                       \
  X(kRunOutOfOrder, "runs are laid in file order, each from the cells already laid on",                               \
    example_line("[generale]\nlunghezza percorso, 10000\n[pendenze]\npendenza, 1200, 5\npendenza, 900, 3\n[fine]"))    \
  X(kCurveOverlap, "curves are laid in file order, each from where the plan already reaches",                          \
    example_line("[generale]\nlunghezza percorso, 10000\n[curve]\ncurvad3, 4500, 250\ncurvas2, 4600, 300\n[fine]"))    \
  X(kMontagnaReversed, "a \"montagna\" record's end lies before its start",                                           \
    example_line("[generale]\nlunghezza percorso, 10000\n[montagne]\nmontagna, 2000, 1000, 2\n[fine]"))                \
  X(kLostKeyword, "the reading of a text never handles its last field, so a keyword there opens nothing",              \
    example_train("[generale]\nvelocita, 0, 100\nsabbia"))                                                             \
  X(kStationsOutOfOrder, "a station stands at or before the station above it in the file",                           \
    example_train("[generale]\n[stazioni]\nstazione, 5000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,13,0, Borgo\n"          \
                  "stazione, 4000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,30,0, Piano\n[fine]"))                           \
  X(kCodeBesideSignal, "a code point takes the cell of its position, a signal the cell above it",                      \
    example_train("[generale]\n[segnali]\nsegnale, 7500, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0\n[codici]\n"                     \
                  "abbattimento, 7500, 270\n[fine]"))                                                                  \
  X(kEmptyTrainSource,                                                                                                 \
    "the compiler skips everything up to \"[generale]\"; without it, or without records, the run has no train data",  \
    example_train("numero vetture, 16\nvelocita, 0, 100\n[fine]"))                                                     \
  X(kUnreadLine,                                                                                                       \
    "a line whose first field holds no keyword of its part, or one too far from any for a \"did you mean\", is "       \
    "skipped field by field up to the next keyword",                                                                   \
    example_train("[generale]\n[vel_limite]\nvelocita, 0, 100\nlimite, 9000, 80\n[fine]"))                            \
  X(kTextAfterRecord,                                                                                                  \
    "a record reads as many fields as it has values and a text field ends at a comma, so a name written with a "      \
    "comma, or a value too many, is left after the record",                                                            \
    example_train("[generale]\n[vel_limite]\nvelocita, 0, 100\n[stazioni]\n"                                         \
                  "stazione, 1000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,10,0, San Lupo Terme, FS\n[fine]"))              \
  X(kTimeOutOfRange, "an \"orologio\" record or a station's time gives an hour past 23, or minutes or seconds past 59", \
    example_train("[generale]\norologio, 25, 0, 0\n[fine]"))                                                          \
  X(kTimeBackwards,                                                                                                    \
    "a station further along the line has an earlier time than the one before it, by 12 hours or less",              \
    example_train("[generale]\n[stazioni]\nstazione, 1000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,20,0, Borgo\n"          \
                  "stazione, 3000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,10,0, Villa\n[fine]"))                           \
  X(kRunPastMidnight,                                                                                                  \
    "a station further along the line has a time more than 12 hours earlier than the one before it: the run goes "    \
    "on past midnight; said once for a run",                                                                           \
    example_train("[generale]\n[stazioni]\nstazione, 1000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 23,50,0, Borgo\n"          \
                  "stazione, 3000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 0,10,0, Villa\n[fine]"))                            \
  X(kPastEndOfLine,                                                                                                    \
    "a \"stazione\", \"segnale\", \"cartello_indicatore\" or \"indicatori_vmax\" stands further along than the "   \
    "route length, on the 7000 m of grid the compile lays beyond the end of the line",                                \
    example_train("[generale]\n[segnali]\nsegnale, 12000, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[fine]"))                      \
  X(kSlowdownNotBelowLimit,                                                                                            \
    "a \"rallentamento\" is as fast as or faster than every speed limit along it, so it slows the train nowhere",     \
    example_train("[generale]\n[vel_limite]\nvelocita, 0, 100\n[rallentamenti]\n"                                     \
                  "rallentamento, 5000, 120, 500, 0, 0, 0\n[fine]"))                                                  \
  X(kCurveNotPositive, "a curve record gives a length of 0 m or less, so the plan does not turn there",               \
    example_line("[generale]\nlunghezza percorso, 10000\n[curve]\ncurvad4, 4200, -350\n[fine]"))                     \
  X(kAttributeCleared,                                                                                                 \
    "the first station's flag3, the flag3 of a zone of kind 5 to 8 and the flag4 of a zone shorter than 600 m are "   \
    "stored as 0 whatever is written",                                                                                 \
    example_train("[generale]\n[stazioni]\nstazione, 1000, 2, 200, 1,0,1, 1,1,0, 2,1,1, 1, 12,10,0, Borgo\n[fine]"))   \
  X(kDocumentTextCut,                                                                                                  \
    "a station's name longer than the 27 characters of the timetable sheet's column (22 in the title box), or a "     \
    "setting wider than its box",                                                                                      \
    example_train("[generale]\n[vel_limite]\nvelocita, 0, 100\n[stazioni]\n"                                         \
                  "stazione, 1000, 2, 200, 1,0,0, 1,1,0, 2,1,1, 1, 12,10,0, Borgo San Giovanni della Vecchia Torre\n" \
                  "[fine]"))                                                                                           \
  X(kDocumentNumberCut,                                                                                                \
    "a kilometre reading past 9999.999 km or below -999.999 km, or a speed over 999 km/h, on a document's row",       \
    example_line("[generale]\nlunghezza percorso, 10000\nprogressiva chilometrica uno, 0, 20000000, 0\n[fine]"))      \
  X(kSlowdownsLeftOff, "the slowdown order is one page of 27 rows, one for each \"rallentamento\" record",             \
    example_both("[generale]\nlunghezza percorso, 100000\n[fine]",                                                     \
                 "[generale]\n[vel_limite]\nvelocita, 0, 100\n[rallentamenti]\n"                                      \
                 "rallentamento, 3000, 60, 300, 0, 0, 0\n[fine]")                                                      \
        .repeat_line(kTrainExample, 4, 28, 3000))                                                                      \
  X(kTimetableTooFast,                                                                                                 \
    "two stations 7 km apart are given one minute, which no train starting from a stop can keep",                      \
    example_train("[generale]\n[vel_limite]\nvelocita, 0, 100\n[stazioni]\n"                                         \
                  "stazione, 1000, 2, 200, 0,0,0, 0,0,0, 0,0,0, 0, 12,10,0, Borgo\n"                                   \
                  "stazione, 8000, 2, 200, 0,0,0, 0,0,0, 0,0,0, 0, 12,11,0, Poggio\n[fine]"))                          \
  X(kMarkersTaken,                                                                                                     \
    "an object in track cell 1 (a signal, a slowdown's start or end or a board at -24 to 24 m, a code change at 26 "  \
    "to 74 m, a change point of the cab-code placement) holds a first value where the marker 5121 goes; the "       \
    "compile writes nothing",                                                                \
    example_train("[generale]\n[segnali]\nsegnale, 0, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[fine]"))                         \
  X(kCodesTaken,                                                                                                       \
    "an object in track cell 1 holds no first value but a second one where the grid's check code goes; the compile "   \
    "writes nothing",                                                                                                  \
    example_train("[generale]\n[segnali]\nsegnale, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0\n[fine]"))

namespace scenario::error {

// Takes the six arguments of each SCENARIO_ERROR_CODES entry in the order the list gives them:
// constant, code, sets_position, stage, meaning, remedy. It keeps only the name and the code, and
// drops the rest. Each entry becomes an inline constexpr int32_t, so every translation unit that
// includes this header shares one definition. The type matches the code parameter of record_error
// and the assignment to ErrorCode. The macro is undefined right after its single use, so a later
// expansion of the same list can define its own X under this name.
#define SCENARIO_ERROR_CONSTANT(name, code, sets_position, stage, meaning, remedy) inline constexpr int32_t name = code;
// Expands to one constant per entry, in list order, inside scenario::error;
// error::kRuntimeFailure, used by record_failure, is one of them and holds 25. The codes are not
// consecutive: the list goes from 13 to 15, from 22 to 24, and from 103 to 200. A constant's value
// therefore must never be computed from its place in the list; only the code written in its entry
// counts. If a constant name appears twice, this expansion fails to compile as a redefinition. If
// two entries share a code number, it compiles with no complaint.
SCENARIO_ERROR_CODES(SCENARIO_ERROR_CONSTANT)
#undef SCENARIO_ERROR_CONSTANT

}  // namespace scenario::error
