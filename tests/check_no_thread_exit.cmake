# Fails when the library registers destructors of thread-local objects
# (__cxa_thread_atexit): each such registration keeps the library mapped after the host
# unloads it, for as long as a thread that ran a generation lives.
execute_process(COMMAND nm -D --undefined-only ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
if(out MATCHES "__cxa_thread_atexit")
  message(FATAL_ERROR "the library registers thread-local destructors (__cxa_thread_atexit)")
endif()
