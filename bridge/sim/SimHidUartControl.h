#pragma once

// The control interface of the simulated bridge library: extra exported functions with which tests
// and benchmarks plug and unplug devices, choose the meter model, feed raw bytes, inspect what the
// host wrote and make entry points fail. Resolve them with dlsym from the same libSLABHIDtoUART.so
// the program loads (build/sim). A serial of null means the first plugged device.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Back to the defaults: model from the program name (qv560a/qv560b, else QV560C), one bridge
// with serial SimHidUart_DefaultSerial at SimHidUart_DefaultPath, no faults, nothing recorded.
// realTime 1: bytes arrive at 9600-baud pace and the meter streams on the wall clock (the demo);
// realTime 0: virtual time that only SimHidUart_AdvanceTime moves, every byte available at once.
void SimHidUart_Reset(int32_t realTime);
// 'A', 'B' or 'C': the model of every meter, plugged now or later. Returns 0, or -1 for another letter.
int32_t SimHidUart_SetModel(char model);
// Plugs a bridge (vendor 10C4, product EA80). Returns 0, or -1 when the serial or path is taken.
int32_t SimHidUart_Plug(const char* serial, const char* path);
// Plugs any HID device; lowerCaseIds makes the library report its identifiers in lower case.
int32_t SimHidUart_PlugEx(const char* serial, const char* path, uint16_t vid, uint16_t pid, int32_t lowerCaseIds);
// Unplugs a device; an open handle on it stays valid but its I/O fails. Returns 0, or -1 if unknown.
int32_t SimHidUart_Unplug(const char* serial);
uint32_t SimHidUart_DeviceCount(void);
// Bytes the bridge receives, as they stand (noise, split or damaged frames), whatever its line
// setting; at 9600-baud pace in real time. Returns 0, or -1.
int32_t SimHidUart_QueueBytes(const char* serial, const uint8_t* data, uint32_t count);
// Every byte the host wrote to the device since the last clear; copies up to size bytes and
// returns the total count.
uint32_t SimHidUart_Written(const char* serial, uint8_t* buffer, uint32_t size);
// The byte count of each write call; copies up to maxCalls counts and returns the number of calls.
uint32_t SimHidUart_WriteCalls(const char* serial, uint32_t* counts, uint32_t maxCalls);
// When each write call came: microseconds of the steady clock since the last reset, in either
// time mode (the host's own waits show in it while virtual time stands still). Entry k belongs to
// entry k of SimHidUart_WriteCalls; copies up to maxCalls times and returns the number of calls.
uint32_t SimHidUart_WriteTimes(const char* serial, uint64_t* timesUs, uint32_t maxCalls);
// Forgets the written bytes, the write calls and their times.
void SimHidUart_ClearWritten(const char* serial);
// The next `times` calls (all when times < 0) of the entry point named (e.g. "HidUart_Read") return
// `status`. count < 0: the call does nothing else (counts out are 0). count >= 0 (read and write
// only): the call moves at most `count` bytes, reports them, and returns `status`.
void SimHidUart_SetFault(const char* entryPoint, int32_t status, int32_t times, int32_t count);
void SimHidUart_ClearFaults(void);
// How often an entry point was called since the last reset.
uint32_t SimHidUart_CallCount(const char* entryPoint);
// Makes HidUart_GetUartConfig report `value` for one field (0 baud, 1 data bits, 2 parity,
// 3 stop bits, 4 flow control); value < 0 reports the real value again.
void SimHidUart_SetConfigReadback(int32_t field, int64_t value);
// Virtual time only: moves the clock on; the meter sends what falls due.
void SimHidUart_AdvanceTime(uint32_t ms);
// Milliseconds between two live readings (default 333).
void SimHidUart_SetLiveInterval(uint32_t ms);
// Bytes waiting on the device that a read would get now.
uint32_t SimHidUart_PendingBytes(const char* serial);

// A record stored in the meter's memory, as a read returns it.
typedef struct SimHidUart_Record {
    uint32_t PackedDateTime; // the meter's packed date and time; any 32 bits, also no calendar date
    uint8_t Status1;         // status bytes; bit 0 of Status1: the aux value follows, bit 3: the bar value
    uint8_t Status2;
    uint8_t MeasureCode;
    uint8_t RangeCode;
    float MainValue;
    uint8_t MainDisplay; // decimals in the high nibble, value state in the low (0x41: "OL", 4 decimals)
    uint8_t MainUnit;
    float AuxValue;
    uint8_t AuxDisplay;
    uint8_t AuxUnit;
    float BarValue;
} SimHidUart_Record;

// Replaces the records stored in the meter (record 1 first; at most 65535). Returns 0, or -1.
int32_t SimHidUart_SetRecords(const char* serial, const SimHidUart_Record* records, uint32_t count);
// The number of records the meter stores now.
uint32_t SimHidUart_RecordCount(const char* serial);
// The memory state code the meter reports (0 "Free" ... 4, or any other byte); below 0: as the
// meter is (1 while auto-save runs, else 0). Returns 0, or -1.
int32_t SimHidUart_SetMemoryState(const char* serial, int32_t code);
// The model text (up to 11 characters) and ID of the device-information reply; text null or
// empty: "QV560" and the model letter. Returns 0, or -1.
int32_t SimHidUart_SetDeviceInfo(const char* serial, const char* text, int32_t id);
// silent 1: the meter neither obeys nor answers commands with this code; 0: it does again.
int32_t SimHidUart_SetSilent(const char* serial, uint8_t commandCode, int32_t silent);
// hold 1: the meter obeys commands with this code at once but keeps back what it answers to them
// (acknowledgement, reply or record) until released; hold 0 releases them: the answers kept go out
// now, in order, and later ones at once. A test that needs a command still waiting for its answer
// when a click arrives holds the answer instead of counting on time. Returns 0, or -1.
int32_t SimHidUart_HoldAnswers(const char* serial, uint8_t commandCode, int32_t hold);
// How many answers the meter keeps back now (0 for an unknown device).
uint32_t SimHidUart_HeldAnswers(const char* serial);
// Lets the oldest `count` answers kept back go out now, in order, whatever command they answer;
// later answers are still kept while their code is held. Returns how many went.
uint32_t SimHidUart_ReleaseAnswers(const char* serial, uint32_t count);
// running 1: the meter reports auto-save as running (status flag, memory state) until stopped,
// without storing; 0: auto-save stops. Returns 0, or -1.
int32_t SimHidUart_SetAutoSaveRunning(const char* serial, int32_t running);

#define SimHidUart_DefaultSerial "00427A1C"
#define SimHidUart_DefaultPath "/dev/hidraw-sim0"

#ifdef __cplusplus
}
#endif
