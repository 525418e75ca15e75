# Lays out an MDK_HOME from gateway/data: run with cmake -P.
#   -DDATA=<gateway/data>  -DHOME=<MDK_HOME>  [-DPROGRAMS=<a;b;...>]  [-DADMIN_PASSWORD=<text>]
# Templates, pages and the schema are copied over what is there; configuration files already in
# HOME/conf are kept, so that local settings survive a new install. When mdkadmin.cnf holds no
# administrator login yet, one is added with ADMIN_PASSWORD (or the environment variable
# MDK_ADMIN_PASSWORD), or else with a random password that is printed this once. Configuration
# files that hold a password are made readable by their owner only.
cmake_minimum_required(VERSION 3.16)

if(NOT DATA OR NOT HOME)
  message(FATAL_ERROR "usage: cmake -DDATA=<gateway/data> -DHOME=<MDK_HOME> -P mdk_home.cmake")
endif()

# Relative folders and programs are taken from the directory the command runs in.
get_filename_component(DATA "${DATA}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
get_filename_component(HOME "${HOME}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
if(NOT IS_DIRECTORY "${DATA}/conf")
  message(FATAL_ERROR "${DATA} is not the gateway's data folder: it has no conf folder")
endif()

file(MAKE_DIRECTORY "${HOME}/bin" "${HOME}/tmp" "${HOME}/conf")
foreach(dir tmpl www sql)
  if(EXISTS "${DATA}/${dir}")
    file(COPY "${DATA}/${dir}" DESTINATION "${HOME}")
  endif()
endforeach()

file(GLOB shipped RELATIVE "${DATA}/conf" "${DATA}/conf/*")
foreach(f IN LISTS shipped)
  if(NOT EXISTS "${HOME}/conf/${f}")
    file(COPY "${DATA}/conf/${f}" DESTINATION "${HOME}/conf")
  endif()
endforeach()

foreach(p IN LISTS PROGRAMS)
  get_filename_component(p "${p}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  file(COPY "${p}" DESTINATION "${HOME}/bin")
endforeach()

# The administrator's login. Logins are stored in lower case, so a random password is made of
# lower-case letters and digits only.
set(admin_cnf "${HOME}/conf/mdkadmin.cnf")
file(STRINGS "${admin_cnf}" admin_logins REGEX "^[ \t]*login[ \t]+0/")
if(NOT admin_logins)
  if(NOT ADMIN_PASSWORD AND DEFINED ENV{MDK_ADMIN_PASSWORD})
    set(ADMIN_PASSWORD "$ENV{MDK_ADMIN_PASSWORD}")
  endif()
  set(shown FALSE)
  if(NOT ADMIN_PASSWORD)
    string(RANDOM LENGTH 16 ALPHABET "abcdefghijkmnopqrstuvwxyz23456789" ADMIN_PASSWORD)
    set(shown TRUE)
  endif()
  string(TOLOWER "${ADMIN_PASSWORD}" ADMIN_PASSWORD)
  if(ADMIN_PASSWORD MATCHES "[/ \t\r\n\"]")
    message(FATAL_ERROR "the administrator password may not hold a slash, a blank or a quote")
  endif()
  file(APPEND "${admin_cnf}" "login\t\t0/admin/${ADMIN_PASSWORD}\n")
  if(shown)
    message(NOTICE "The administrator of ${HOME} logs in as \"admin\" with the password "
                   "\"${ADMIN_PASSWORD}\". It is shown only this once; change it on the "
                   "supervisor settings page.")
  endif()
endif()

# A file with a database password or a login password is the owner's alone.
file(GLOB confs "${HOME}/conf/*")
foreach(f IN LISTS confs)
  file(STRINGS "${f}" secrets REGEX "^[ \t]*(db_password[ \t]+[^ \t]|login[ \t]+[0-9]+/[^/]*/.)")
  if(secrets)
    file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
endforeach()
