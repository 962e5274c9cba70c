@echo off
rem The varnelo Windows tests, from this folder: those of the 64-bit build
rem (x64) and of the 32-bit build (x86); on a 32-bit Windows the x64 half is
rem not run. Moves C:\ProgramData\brenwick\Varnelo aside for the run and puts
rem it back; results in the results folder beside this file. Exit status 0
rem only when every test program that can run here passed. Names of tests
rem given (win_run_test ...) run only those, in both halves; x64/win_run_test
rem in one half only.
"%~dp0test_runner.exe" %*
exit /b %errorlevel%
