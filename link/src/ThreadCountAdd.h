// Kept by CMyThread::Start and CMyThread::Join only.
#pragma once

void ThreadCountAdd(int delta);
