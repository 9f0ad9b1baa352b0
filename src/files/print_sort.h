#pragma once
// The quicksort of the print window's lists (the phonebook rows and the
// address book's copy): indices `first` to `last` counted from 1, the
// middle one (first + last) / 2 rounded half to even, keys compared by
// character codes. Rows of equal keys may change their order.

#include <QList>
#include <QString>

#include <utility>

namespace PrintSort {

template<typename Row, typename KeyOf>
void quickSort(QList<Row> &rows, int first, int last, const KeyOf &keyOf)
{
    if (first < 1 || last > rows.size() || first >= last)
        return;
    int i = first;
    int j = last;
    int middle = (first + last) / 2;
    if ((first + last) % 2 != 0 && middle % 2 != 0)
        ++middle; // x.5 goes to the even neighbour
    const QString pivot = keyOf(rows.at(middle - 1));
    do {
        while (keyOf(rows.at(i - 1)) < pivot)
            ++i;
        while (pivot < keyOf(rows.at(j - 1)))
            --j;
        if (i <= j) {
            std::swap(rows[i - 1], rows[j - 1]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (first < j)
        quickSort(rows, first, j, keyOf);
    if (i < last)
        quickSort(rows, i, last, keyOf);
}

} // namespace PrintSort
