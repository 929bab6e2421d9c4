/*
 * Maps resolved file paths to textures and fills that map in two ways: at once through addImage(),
 * or through a queue of requests whose jobs are decoded elsewhere. A request keeps its place in
 * _requests while its job passes through _jobs to a worker, and deliverAsyncLoads() later turns
 * the decoded image into a cached texture. _mutex guards _jobs, _stopping and the hand-over of a
 * job's result; the texture map and the request queue are used without it and belong to the main
 * thread.
 */
#include "engine/content/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MissingAssets.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <climits>


namespace engine {

struct TextureCache::Job {
    std::string path;
    bool done = false;
    Image image;
};

namespace {

// A browser page without shared memory has no second thread: its loads decode as they are delivered.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

ProcessSlot<TextureCache> instanceSlot("TextureCache");

// A file that yields no bytes gives an empty image without a log line; deliverAsyncLoads() reports
// it when no texture can be made.
Image decodeFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    Image image;
    if (!bytes.empty() && !image.initWithImageData(bytes.data(), bytes.size()))
        log("TextureCache: \"%s\" is not a PNG or JPEG picture", path.c_str());
    return image;
}

/// The file's texture, its pixels left encoded until first drawn.
Texture2D* openFile(const std::string& path, std::string_view filename)
{
    std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty())
        return nullptr;
    Texture2D* texture = Texture2D::createWithImageData(std::move(bytes), std::string(filename));
    if (!texture)
        log("TextureCache: \"%s\" is not a PNG or JPEG picture", path.c_str());
    return texture;
}

void reportMissing(std::string_view filename)
{
    if (MissingAssets::record("image", filename))
        log("TextureCache: image \"%.*s\" not found", int(filename.size()), filename.data());
}

} // namespace

TextureCache* TextureCache::getInstance()
{
    return instanceSlot.get([] { return std::make_unique<TextureCache>(); });
}

TextureCache::TextureCache() = default;

// A worker finishes the decode it has in hand, and jobs still queued are dropped. The joins have
// to end before the members go, because workerLoop() uses the mutex, the queue and both
// conditions.
TextureCache::~TextureCache()
{
    {
        // Set under the mutex, so a worker cannot test its condition, miss the change and then
        // sleep through the wake-up.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers)
        worker.join();
}

// Names that resolve to the same file share one texture. Callers take an empty key to mean that
// the file was not found.
std::string TextureCache::keyFor(std::string_view filename) const
{
    return FileUtils::getInstance()->fullPathForFilename(filename);
}

Texture2D* TextureCache::getTextureForKey(std::string_view filename) const
{
    std::string key = keyFor(filename);
    return key.empty() ? nullptr : _textures.at(key);
}

void TextureCache::addTexture(Texture2D* texture, std::string_view key)
{
    if (texture)
        _textures.insert(std::string(key), texture);
}

Texture2D* TextureCache::loadNow(const std::string& key, std::string_view filename)
{
    Texture2D* texture = openFile(key, filename);
    if (texture)
        _textures.insert(key, texture);
    else
        reportMissing(filename);
    return texture;
}

Texture2D* TextureCache::addImage(std::string_view filename)
{
    std::string key = keyFor(filename);
    if (key.empty()) {
        reportMissing(filename);
        return nullptr;
    }
    if (Texture2D* cached = _textures.at(key))
        return cached;
    return loadNow(key, filename);
}

void TextureCache::addImageAsync(std::string_view filename, AsyncCallback callback)
{
    std::string key = keyFor(filename);
    if (key.empty())
        reportMissing(filename);
    std::shared_ptr<Job> job;
    // A cached or missing file gets no job but is queued all the same, so its call-back keeps its
    // turn and never runs inside this call.
    if (!key.empty() && !_textures.at(key)) {
        for (const Request& r : _requests)
            if (r.key == key && r.job)
                job = r.job;
        if (!job) {
            job = std::make_shared<Job>();
            job->path = key;
            if (kWorkerThread) {
                startWorker();
                {
                    std::lock_guard lock(_mutex);
                    _jobs.push_back(job);
                }
                _wake.notify_one();
            }
        }
    }
    // Stamped with the current frame number. With _frame at 5, a request made between deliveries
    // is due in the next one, which counts up to 6; one made by a call-back during delivery 6 is
    // stamped 6 and waits for 7.
    _requests.push_back({key, std::string(filename), std::move(job), std::move(callback), _frame});
    attachToScheduler(*Director::getInstance()->getScheduler());
}

void TextureCache::deliverAsyncLoads()
{
    ++_frame;
    // Stamps never decrease along the queue, so the first request that is not yet due ends the
    // loop.
    while (!_requests.empty() && _requests.front().frame < _frame) {
        Request& front = _requests.front();
        if (front.job && !kWorkerThread && !front.job->done) {
            front.job->image = decodeFile(front.job->path);
            front.job->done = true;
        }
        if (front.job) {
            // The lock makes the worker's writes to done and image visible here. An unfinished job
            // at the front holds back the requests behind it, even finished ones, which keeps the
            // call-backs in order.
            std::unique_lock lock(_mutex);
            if (!front.job->done && !_waitForDecodes)
                return;
            _finished.wait(lock, [&] { return front.job->done; });
        }
        // Taken out of the queue before the call-back runs, since the call-back may ask for
        // another load and so change _requests.
        Request request = std::move(front);
        _requests.pop_front();
        // Requests for the same file share one job: the first turns it into the cached texture.
        RefPtr<Texture2D> texture = request.key.empty() ? nullptr : _textures.at(request.key);
        // The image can be moved without the lock: once done is set, no worker touches the job
        // again.
        if (!texture && request.job) {
            texture = Texture2D::create(std::move(request.job->image), request.filename);
            if (texture)
                _textures.insert(request.key, texture);
            else
                reportMissing(request.filename);
        }
        if (request.callback)
            request.callback(texture);
    }
}

void TextureCache::attachToScheduler(Scheduler& scheduler)
{
    // Through getInstance() so a cache reset between tests never leaves the scheduler a stale pointer;
    // first in the frame, so call-backs see the frame's other updates after them.
    static const char target = 0;
    // The address of the static serves as the target's identity, the same at every call, as no
    // object of the cache is handed over.
    scheduler.scheduleUpdate([](float) { getInstance()->deliverAsyncLoads(); }, &target, INT_MIN, false);
}

void TextureCache::removeTextureForKey(std::string_view filename)
{
    std::string key = keyFor(filename);
    if (!key.empty())
        _textures.erase(key);
}

void TextureCache::removeAllTextures()
{
    _textures.clear();
}

void TextureCache::startWorker()
{
    // A few workers, so that the loading screen's sheets decode side by side: decoding is most of a
    // cold start.
    if (!_workers.empty())
        return;
    // hardware_concurrency() may return 0 when the number is unknown. So 0 gives one worker, 2
    // gives two and 16 gives four.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
    for (unsigned i = 0; i < count; ++i)
        _workers.emplace_back([this] { workerLoop(); });
}

void TextureCache::workerLoop()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping)
            return;
        std::shared_ptr<Job> job = _jobs.front();
        _jobs.pop_front();
        // Decoding runs unlocked, so that other workers can take jobs and the main thread can
        // queue more. The shared pointer keeps the job alive meanwhile.
        lock.unlock();
        Image image = decodeFile(job->path);
        lock.lock();
        job->image = std::move(image);
        // Set after the image and under the same lock, so whoever sees done also sees the finished
        // pixels.
        job->done = true;
        _finished.notify_all();
    }
}

} // namespace engine
