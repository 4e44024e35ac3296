#include <iostream>

#include "celsius.h"
#include "console/keys/getch.h"
#include "extended/bit_copy.h"

// The streams' rules and the key channel are set up before main (startup.cpp).
int main()
{
    // A quiet NaN, not 0: a failed entry must not pass for the result of 0 °F.
    double tempf = ftoc::x87_quiet_nan();

    std::cout << "\nTemperatura em Ferenhiet:\t";
    std::cin >> tempf;
    double tempc = celsius(tempf);
    std::cout << "\nTemperatura em celsius:\t";
    std::cout << tempc;
    getch();

    // 0 when the entry stored a number, 1 when it failed; the key never
    // decides. Output that could not be written makes it 2 at the end.
    return std::cin.fail();
}
