# Writes OUTPUT, the page's catalogue compiled from PO: only the messages the
# page can show, those marked in the platform-free sources and the page's own
# listed in po/POTFILES. The desktop's and lab3-trace's own words (their
# help, options and messages) stay out: two thirds of the bytes.
file(STRINGS ${SOURCE_DIR}/po/POTFILES files)
list(FILTER files EXCLUDE REGEX "^(app|ui|lab3-trace)/")
set(cpp ${files})
list(FILTER cpp EXCLUDE REGEX "\\.js$")
set(js ${files})
list(FILTER js INCLUDE REGEX "\\.js$")
set(pot ${WORK_DIR}/page.pot)
set(po ${WORK_DIR}/page.po)
# The keywords of tests/i18n/check_catalogues.sh.
execute_process(COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword --keyword=localized
                        --keyword=localizedString --keyword=N_ --no-location --output=${pot} ${cpp}
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${XGETTEXT} --from-code=UTF-8 --language=JavaScript --keyword --keyword=N_
                        --join-existing --no-location --output=${pot} ${js}
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${MSGMERGE} --quiet --no-fuzzy-matching --output-file=${po} ${PO} ${pot}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${MSGFMT} --check --output-file=${OUTPUT} ${po} COMMAND_ERROR_IS_FATAL ANY)
