# The build date and time that VwGetInfo reports (queries 8 and 9), fixed
# when the build is configured so that the same sources always give the
# same library.
#
# With SOURCE_DATE_EPOCH set (seconds since 1970, as reproducible builds
# and Debian's tools set it), they are that moment in UTC. Without it they
# are the fixed fallback "Jan  1 1970" and "00:00:00", the start of the
# epoch, rather than the moment of the build: a build that names no date
# must not depend on when it ran.
#
# The forms are the filter's: "Mmm dd yyyy" (English month, the day padded
# with a space below 10) and "hh:mm:ss". They reach filter/entry_points.cpp
# as WML_BUILD_DATE and WML_BUILD_TIME.
set(WML_BUILD_DATE "Jan  1 1970")
set(WML_BUILD_TIME "00:00:00")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a count of seconds, not '$ENV{SOURCE_DATE_EPOCH}'")
  endif()
  # string(TIMESTAMP) reads SOURCE_DATE_EPOCH itself when it is set.
  string(TIMESTAMP month "%m" UTC)
  string(TIMESTAMP day "%d" UTC)
  string(TIMESTAMP year "%Y" UTC)
  string(TIMESTAMP WML_BUILD_TIME "%H:%M:%S" UTC)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  string(REGEX REPLACE "^0" "" month "${month}")
  math(EXPR month_index "${month} - 1")
  list(GET month_names ${month_index} month_name)
  string(REGEX REPLACE "^0" " " day "${day}")
  set(WML_BUILD_DATE "${month_name} ${day} ${year}")
endif()
message(STATUS "Build date the filter reports: ${WML_BUILD_DATE} ${WML_BUILD_TIME}")
