@echo off
rem The varnelo Windows tests, from this folder. Moves
rem C:\ProgramData\brenwick\Varnelo aside for the run and puts it back;
rem results in the results folder beside this file. Exit status 0 only when
rem every test program passed. Names of tests given (win_run_test ...) run
rem only those.
"%~dp0test_runner.exe" %*
exit /b %errorlevel%
