# Builds a copy of the data tree (as links) with known faults and runs the checker on it:
# a picture of the wrong size, a missing sound, a format key with the wrong conversion, a
# picture and a help text that only the screens' own code names, pictures whose size
# differs from the rectangle a screen draws them in, a Moorvale board picture with lanes
# in place of the grid's links (the classic board), a druid's note painted as a map marker
# without its text, a briefing line wider than the campaign map's panel, and a game
# screen's help line wider than its bar.
# The checker must fail and name each fault.
# cmake -DASSETCHECK=... -DREFERENCE=... -DOUT=... -P BrokenTree.cmake
file(REMOVE_RECURSE ${OUT})
file(GLOB_RECURSE files RELATIVE ${REFERENCE}/data ${REFERENCE}/data/*)
foreach(f IN LISTS files)
  get_filename_component(dir ${OUT}/data/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${REFERENCE}/data/${f} ${OUT}/data/${f} SYMBOLIC)
endforeach()
file(REMOVE ${OUT}/data/UI/box.dds ${OUT}/data/sfx/coin.wav ${OUT}/data/Text/strings.tbl ${OUT}/data/UI/lgz.dds
            ${OUT}/data/UI/solit_druide.dds ${OUT}/data/UI/gameback3.dds ${OUT}/data/gfx/solit_weg_abgeschl.dds)
file(COPY_FILE ${REFERENCE}/data/UI/editboxbig.dds ${OUT}/data/UI/box.dds)
file(COPY_FILE ${REFERENCE}/data/UI/solit_start_normal.dds ${OUT}/data/UI/solit_druide.dds)
file(COPY_FILE ${REFERENCE}/data/UI/gameback.dds ${OUT}/data/UI/gameback3.dds)
# A note painted as a map marker: a gem without the note's text.
file(COPY_FILE ${REFERENCE}/data/UI/solit_weg_big_aktivated.dds ${OUT}/data/gfx/solit_weg_abgeschl.dds)
file(READ ${REFERENCE}/data/Text/strings.tbl table)
string(REGEX REPLACE "\nRanking=[^\n]*" "\nRanking=Rank %s" table "${table}")
string(REGEX REPLACE "\nMainMenuCreditsHelptext=[^\n]*" "" table "${table}")
# A briefing line too long for the campaign map's panel.
string(REGEX REPLACE "\nSolitaireBriefingWay01Field01=[^\n]*"
       "\nSolitaireBriefingWay01Field01=The sandstone way begins.\\\\nReach 250 points\\\\nto win the field."
       table "${table}")
# A help line of the game screen too long for the board's help-line bar.
string(REGEX REPLACE "\nPlayerInputHelptextDrawCard=[^\n]*"
       "\nPlayerInputHelptextDrawCard=Click the draw pile or a discard pile to draw a card, or wait and think about it"
       table "${table}")
# A silence line that fits the menus' bar but not the board's, where it is drawn too.
string(REGEX REPLACE "\nLanNoAnswerFrom=[^\n]*"
       "\nLanNoAnswerFrom=No answer from %s for %d seconds: the game waits until they answer"
       table "${table}")
file(WRITE ${OUT}/data/Text/strings.tbl "${table}")
execute_process(COMMAND ${ASSETCHECK} --data ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
file(REMOVE_RECURSE ${OUT})
if(rc EQUAL 0)
  message(FATAL_ERROR "the checker passed a broken tree:\n${out}")
endif()
foreach(expected "FAIL data/UI/box.dds: is 450 x 40, expected 625 x 170"
                 "FAIL data/UI/box.dds: is 450 x 40, drawn at 625 x 165 by screen 27 control 21"
                 "FAIL data/UI/box.dds: is 450 x 40, drawn at 625 x 170 by screen 19 control 21"
                 "FAIL data/UI/solit_druide.dds: is 128 x 64, drawn at 128 x 128 by screen 6 control 45"
                 "FAIL data/sfx/coin.wav: missing"
                 "FAIL data/UI/gameback3.dds: link (1, 2) -> (0, 3) is not drawn"
                 "FAIL Ranking: has conversions \"s\""
                 "FAIL screen 1: Can't load 'data/UI/lgz.dds'"
                 "FAIL screen 3: help text key MainMenuCreditsHelptext: missing"
                 "FAIL data/gfx/solit_weg_abgeschl.dds shows its text: the picture does not show \"Way completed!\""
                 "FAIL SolitaireBriefingWay01Field01 fit: \"The sandstone way begins.\" runs to x 1002, past the panel's text edge at 996"
                 "FAIL LanNoAnswerFrom fit on the board's help line: \"No answer from WWWWWWWW for"
                 "FAIL PlayerInputHelptextDrawCard fit on the board's help line: \"Click the draw pile or a discard pile to draw a card, or wait and think about it\" is ")
  string(FIND "${out}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the checker did not report: ${expected}\n${out}")
  endif()
endforeach()
message(STATUS "the checker found every planted fault")
