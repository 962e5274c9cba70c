@echo off
rem Starts varnelo.exe from this folder with the arguments this file was given.
rem A failed run closes no window before its last lines can be read: it waits
rem for a key. The status of varnelo.exe is this file's status.
setlocal EnableExtensions DisableDelayedExpansion
"%~dp0varnelo.exe" %*
set VARNELO_STATUS=%ERRORLEVEL%
if not "%VARNELO_STATUS%"=="0" pause
exit /b %VARNELO_STATUS%
