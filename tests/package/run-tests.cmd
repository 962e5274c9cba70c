@echo off
rem The varnelo Windows tests, from this folder: those of the 64-bit build
rem (x64) and of the 32-bit build (x86); on a 32-bit Windows the x64 half is
rem not run. Moves C:\ProgramData\brenwick\Varnelo aside for the run and puts
rem it back; results in the results folder beside this file. Exit status 0
rem only when every test program that can run here passed. Names of tests
rem given (win_run_test ...) run only those, in both halves; x64/win_run_test
rem in one half only.
rem The runner as this Windows runs it natively: 64-bit on x64 Windows (also
rem when this window is a 32-bit cmd), 32-bit on 32-bit Windows and on ARM.
setlocal
set "runner=test_runner_x86.exe"
if /i "%PROCESSOR_ARCHITECTURE%"=="AMD64" set "runner=test_runner_x64.exe"
if /i "%PROCESSOR_ARCHITEW6432%"=="AMD64" set "runner=test_runner_x64.exe"
"%~dp0%runner%" %*
exit /b %errorlevel%
